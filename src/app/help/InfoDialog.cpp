/*
 * Shared base of the information windows. The constructor makes the dialog modal, with a title bar
 * but no border buttons. done plays the click sound on every close. One process-wide opener
 * launches addresses that pass openAddress's scheme check.
 */
#include "app/help/InfoDialog.h"

#include <QDesktopServices>
#include <QTextEdit>
#include <QUrl>

#include "core/platform/media.h"

namespace veltara::app {
namespace {

bool DesktopOpen(const QString& address) { return QDesktopServices::openUrl(QUrl(address)); }

InfoDialog::UrlOpener& Opener() {
    // The opener is a function-local static, so all information windows share it; passing null to
    // setUrlOpener restores the desktop one.
    static InfoDialog::UrlOpener opener = &DesktopOpen;
    return opener;
}

}  // namespace

InfoDialog::InfoDialog(QWidget* owner, SoundOutput* sound) : QDialog(owner), sound_(sound) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
}

void InfoDialog::setUrlOpener(UrlOpener opener) { Opener() = opener ? opener : &DesktopOpen; }

bool InfoDialog::openAddress(const QString& address) {
    const QUrl url(address);
    // The scheme is lowercased, so "HTTPS:" passes too. An address with no scheme or another
    // scheme returns false without calling the opener.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("file") && scheme != QLatin1String("mailto")))
        return false;
    return Opener()(address);
}

QTextEdit* InfoDialog::makeTextBox(QWidget* parent, const QString& name, const std::string& text) {
    auto* box = new QTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setLineWrapMode(QTextEdit::NoWrap);
    box->setStyleSheet(QStringLiteral("QTextEdit { background: #F2F2F5; }"));
    QFont f = box->font();
    f.setPixelSize(13);
    box->setFont(f);
    box->setPlainText(QString::fromStdString(text));
    return box;
}

void InfoDialog::centreOverOwner() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner) return;
    const QRect g = owner->frameGeometry();
    // The offsets use integer division: an owner 1000 pixels wide and an 846-pixel dialog give
    // left + 77.
    move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
}

void InfoDialog::done(int result) {
    if (sound_) sound_->playSound("BUTTON");
    QDialog::done(result);
}

}  // namespace veltara::app

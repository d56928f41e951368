#include "help/InfoDialog.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/media.h"

namespace veltara::app {
namespace {

bool DesktopOpen(const QString& address) { return QDesktopServices::openUrl(QUrl(address)); }

InfoDialog::UrlOpener& Opener() {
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
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("file") && scheme != QLatin1String("mailto")))
        return false;
    return Opener()(address);
}

void InfoDialog::centreOverOwner() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner) return;
    const QRect g = owner->frameGeometry();
    move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
}

void InfoDialog::done(int result) {
    if (sound_) sound_->playSound("BUTTON");
    QDialog::done(result);
}

}  // namespace veltara::app

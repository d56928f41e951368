/*
 * Builds the fixed-size about box from absolutely placed labels, which setFacts fills with the
 * title, version lines and product colour, and setLinks with the website and mail links. Link
 * clicks go to openAddress instead of Qt's own link handling. Return, Enter and any mouse release
 * on the form close it with accept.
 */
#include "app/help/AboutForm.h"

#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>

#include "core/info/version_labels.h"

namespace veltara::app {
namespace {

// The pixel size is set on a copy of the label's own font, so its other font properties are kept;
// only the position is set, and callers size the label.
QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, int pixelSize, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    l->setFont(f);
    l->move(x, y);
    return l;
}

QString LinkText(const QString& address, const QString& shown) {
    // Both the address and the shown text are HTML-escaped, so characters such as & or quotes
    // cannot break the anchor markup.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), shown.toHtmlEscaped());
}

}  // namespace

TAboutForm::TAboutForm(QWidget* owner, SoundOutput* sound, const QString& fontFile) : InfoDialog(owner, sound) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral(" バージョン情報"));
    setFixedSize(317, 413);
    // Qt style sheets write a namespaced class with -- for ::, so that selector is given next to
    // the bare class name.
    setStyleSheet(QStringLiteral("TAboutForm, veltara--app--TAboutForm { background: #DADADA; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xDA, 0xDA, 0xDA));
    setPalette(pal);

    // The product name in the bundled decorative face; a serif face without it.
    productName_ = MakeLabel(this, "sLabel_Product", 0, 40, 52, QStringLiteral("Veltara"));
    QFont pf = productName_->font();
    QStringList families;
    if (!fontFile.isEmpty()) {
        // The static cache loads each font file once per process, so opening the form again does
        // not add the same font again. A failed load yields an empty family list, and serif is
        // then used.
        static QHash<QString, QStringList> loaded;
        if (!loaded.contains(fontFile))
            loaded.insert(fontFile, QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(fontFile)));
        families = loaded.value(fontFile);
    }
    // serif is appended last, so it is used only when none of the loaded families is available.
    families << QStringLiteral("serif");
    pf.setFamilies(families);
    productName_->setFont(pf);
    productName_->setAlignment(Qt::AlignCenter);
    // This geometry overrides the position passed to MakeLabel.
    productName_->setGeometry(0, 36, 317, 70);
    productName_->setAccessibleName(QStringLiteral("Veltara"));

    sLabel_Title = MakeLabel(this, "sLabel_Title", 0, 140, 15);
    sLabel_Title->setAlignment(Qt::AlignCenter);
    sLabel_Title->setGeometry(0, 136, 317, 24);
    // The 0,0 position is a placeholder; the geometry on the next lines places the label.
    sLabel_version = MakeLabel(this, "sLabel_version", 0, 0, 13);
    sLabel_version->setAlignment(Qt::AlignCenter);
    sLabel_version->setGeometry(0, 176, 317, 20);
    sLabel_version_file = MakeLabel(this, "sLabel_version_file", 0, 0, 13);
    sLabel_version_file->setAlignment(Qt::AlignCenter);
    sLabel_version_file->setGeometry(0, 198, 317, 20);

    QLabel* website = MakeLabel(this, "sLabel_Website", 40, 300, 13, QStringLiteral("Website"));
    QLabel* email = MakeLabel(this, "sLabel_Email", 40, 326, 13, QStringLiteral("E-mail"));
    websiteLink_ = MakeLabel(this, "sWebLabel_Website", 110, 300, 13);
    emailLink_ = MakeLabel(this, "sWebLabel_Email", 110, 326, 13);
    // One row height for caption and link, so their baselines meet.
    for (QLabel* l : {website, email}) l->setGeometry(l->x(), l->y(), 64, 20);
    for (QLabel* l : {websiteLink_, emailLink_}) l->setGeometry(l->x(), l->y(), 190, 20);
    for (QLabel* l : {website, email, websiteLink_, emailLink_}) l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QLabel* l : {websiteLink_, emailLink_}) {
        l->setTextFormat(Qt::RichText);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // Qt's own link opening is off, so each click reaches openAddress through linkActivated.
        l->setOpenExternalLinks(false);
        connect(l, &QLabel::linkActivated, this, [](const QString& address) { openAddress(address); });
    }
}

void TAboutForm::setFacts(const FileFacts& facts) {
    sLabel_Title->setText(QString::fromStdString(facts.title));
    sLabel_version->setText(QString::fromStdString(ProgramVersionLabel(facts.releaseNumber)));
    sLabel_version_file->setText(QString::fromStdString(FileVersionLabel(facts.fileVersion, facts.userFile)));
    // The skin's colour becomes a #rrggbb name for the style sheet.
    const QColor colour = QColor::fromRgb(QRgb(ProductNameColour(facts.skin)));
    productName_->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

void TAboutForm::setLinks(const QString& website, const QString& email) {
    // An empty website shows a dash and an empty e-mail shows 「（未設定）」, neither as a link; the
    // tooltip holds the raw address even when it is empty.
    websiteLink_->setText(website.isEmpty() ? QStringLiteral("—") : LinkText(website, QStringLiteral("Veltara の配布サイト")));
    websiteLink_->setToolTip(website);
    emailLink_->setText(email.isEmpty() ? QStringLiteral("（未設定）")
                                        : LinkText(QStringLiteral("mailto:") + email, email));
}

void TAboutForm::showEvent(QShowEvent* event) {
    // Centred over the owner at each showing, before the base class handles the event.
    centreOverOwner();
    InfoDialog::showEvent(event);
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    // Return and Enter close the box; every other key goes to InfoDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    InfoDialog::keyPressEvent(event);
}

void TAboutForm::mouseReleaseEvent(QMouseEvent* event) {
    // A release of any mouse button closes the box, and the event is accepted so it goes no
    // further.
    accept();
    event->accept();
}

}  // namespace veltara::app

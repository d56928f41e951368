#include "app/platform/QtDialogs.h"

#include <QGuiApplication>
#include <algorithm>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

namespace veltara::app {

namespace {
QWidget* visibleOrNull(QWidget* w) { return (w && w->isVisible()) ? w : nullptr; }
const QString kTitle = QStringLiteral("Veltara");

// A message box with the program's title. Japanese has no spaces to break
// at, so Qt would wrap a sentence anywhere ("くださ" / "い。"): a text whose
// lines fit on the screen keeps its own lines.
QMessageBox::StandardButton run(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    const QString plain = QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, kTitle, plain, buttons, visibleOrNull(parent));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // QMessageBox wraps anything wider than half the screen (at most 500
        // pixels); lines that fit the screen are kept whole instead.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int room = screen ? screen->availableGeometry().width() * 3 / 4 : 900;
        int widest = 0;
        for (const QString& line : plain.split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        if (widest <= room) {
            box.setTextFormat(Qt::RichText);
            box.setText(QStringLiteral("<p style=\"white-space:pre\">") + plain.toHtmlEscaped() +
                        QStringLiteral("</p>"));
        }
    }
    return QMessageBox::StandardButton(box.exec());
}
}  // namespace

void QtDialogs::information(const std::string& text) {
    run(parent_, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::error(const std::string& text) {
    run(parent_, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::confirm(const std::string& text) {
    return run(parent_, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

bool QtDialogs::askYesNo(const std::string& text) {
    return run(parent_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

}  // namespace veltara::app

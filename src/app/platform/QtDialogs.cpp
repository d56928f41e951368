#include "platform/QtDialogs.h"

#include <QMessageBox>

namespace veltara::app {

namespace {
QWidget* visibleOrNull(QWidget* w) { return (w && w->isVisible()) ? w : nullptr; }
const QString kTitle = QStringLiteral("Veltara");
}  // namespace

void QtDialogs::information(const std::string& text) {
    QMessageBox::information(visibleOrNull(parent_), kTitle, QString::fromStdString(text));
}

void QtDialogs::error(const std::string& text) {
    QMessageBox::critical(visibleOrNull(parent_), kTitle, QString::fromStdString(text));
}

bool QtDialogs::confirm(const std::string& text) {
    return QMessageBox::question(visibleOrNull(parent_), kTitle, QString::fromStdString(text),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

}  // namespace veltara::app

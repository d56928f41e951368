#pragma once
// The legend of the pronunciation symbols (caption " 発音記号"): one picture
// that explains every symbol of the notation. Opened modally from a click on
// a pronunciation picture; a click on the picture or Escape closes it.
#include <QDialog>
#include <QImage>
#include <string>
#include <vector>

class QLabel;

namespace veltara {

class SoundOutput;

class THanreiForm final : public QDialog {
    Q_OBJECT
public:
    explicit THanreiForm(QWidget* parent = nullptr, SoundOutput* sound = nullptr);
    // The legend picture (530 x 456), drawn from the glyph table.
    static QImage legendPicture();
    // The tokens the legend explains (accent marks are explained once for all vowels).
    static std::vector<std::string> legendTokens();
    QLabel* picture() const { return Image_PROhanrei; }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Image_PROhanrei;
    SoundOutput* sound_;
};

}  // namespace veltara

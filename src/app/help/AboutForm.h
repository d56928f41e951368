#pragma once
// The version window: the product name, the open file's title, the program
// and file versions, and links to the web site and the contact address.
#include <string>

#include "app/help/InfoDialog.h"

class QLabel;

namespace veltara::app {

class TAboutForm final : public InfoDialog {
    Q_OBJECT
public:
    // fontFile: the bundled decorative face for the product name.
    TAboutForm(QWidget* owner, SoundOutput* sound, const QString& fontFile = {});

    struct FileFacts {
        std::string title;      // the catalogue title of the open file
        int releaseNumber = 0;  // the catalogue's ReleaseNumber
        int fileVersion = 0;    // the file's catalogue version
        bool userFile = false;
        std::string skin;
    };
    // Fills the labels (before exec or show).
    void setFacts(const FileFacts& facts);
    void setLinks(const QString& website, const QString& email);

    QLabel* productLabel() const { return productName_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* productName_;
    QLabel* sLabel_Title;
    QLabel* sLabel_version;
    QLabel* sLabel_version_file;
    QLabel* websiteLink_;
    QLabel* emailLink_;
};

}  // namespace veltara::app

#pragma once
// The study window's menu bar: "ファイル", "設定", "情報" and the hidden
// "ゲーム". Every item carries the original name as its objectName and is
// found by it; what an item does is connected by the window.
#include <QHash>
#include <QString>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

namespace veltara::app {

class StudyMenus final {
public:
    // Builds the menus into the window's menu bar, all hidden (title screen).
    explicit StudyMenus(QMainWindow* window);

    // The item of that objectName (menus that hold items, such as "smSkin",
    // are found by their own name too); nullptr for an unknown name.
    QAction* action(const QString& objectName) const;
    // The skin items, one checked at a time, in the order of Skins::all().
    QActionGroup* skinItems() const { return skinItems_; }

    // The three menus of a running file come and go together; the game menu
    // stays hidden.
    void show();
    void hide();

private:
    QAction* add(QMenu* menu, const char* name, const QString& caption);

    QHash<QString, QAction*> actions_;
    QActionGroup* skinItems_ = nullptr;
    QMenu* file_ = nullptr;      // menuFile
    QMenu* settings_ = nullptr;  // menuSettings
    QMenu* info_ = nullptr;      // menuInfo
    QMenu* game_ = nullptr;      // menuGame
};

}  // namespace veltara::app

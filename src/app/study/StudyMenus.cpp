/*
 * Builds the study window's menu bar from static item tables and records each created action in a
 * hash keyed by its objectName, so the window can later look items up by name and connect them.
 * The constructor creates the file, settings, info and game menus in that order, then hides them
 * all. show() and hide() afterwards switch the three visible menus together, while the game menu
 * is only ever hidden. The skin items come from Skins::all() and form one exclusive checkable
 * group, and the typing-sound items form another.
 */
#include "app/study/StudyMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/study/Skins.h"
#include "app/study/StudyFonts.h"
#include "core/speech/typing_sound_menu.h"

namespace veltara::app {

namespace {

// One item of a menu; a row without a name is a separator.
struct Item {
    const char* name;
    const char* caption;
};

// Table order is menu order; a {nullptr, nullptr} row becomes a separator through addItems in the
// constructor.
constexpr Item kFileItems[] = {
    {"smFileManager", "学習ファイルの管理"},
    {"smUserFile", "記録ファイルの管理"},
    {nullptr, nullptr},
    {"smReset", "このファイルの学習記録を初期化"},
    {"smStatus", "このファイルの学習進捗状況"},
    {nullptr, nullptr},
    {"smFileExit", "このファイルを終了"},
    {"smFileAllExit", "全終了"},
};

constexpr Item kInfoItems[] = {
    {"smKey", "キー操作"},
    {"smTokushuRule", "記号付き文字の入力規則"},  // tokushu (特殊): letters with accents and marks
    {"smJukugoRule", "熟語版の入力規則"},        // jukugo (熟語): the phrase files
    {"smFAQ", "FAQ"},
    {nullptr, nullptr},
    {"smZurire", "Zurire"},
    {"smWords", "収録語彙"},
    {nullptr, nullptr},
    {"smVeltara", "Veltara について"},
    {"smVersion", "バージョン情報"},
    {"smVersionCheck", "最新バージョンの確認"},
};

}  // namespace

// Named items go through here so that action() can find them; a second item with the same name
// would replace the first in the hash.
QAction* StudyMenus::add(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    actions_.insert(QLatin1String(name), a);
    return a;
}

StudyMenus::StudyMenus(QMainWindow* window) {
    QMenuBar* bar = window->menuBar();
    bar->setFont(PixelFont(13));
    // A generic lambda, so items binds to a whole C array by reference and the loop covers exactly
    // that table's rows.
    auto addItems = [this](QMenu* menu, const auto& items) {
        for (const Item& item : items) {
            if (item.name)
                add(menu, item.name, QString::fromUtf8(item.caption));
            else
                menu->addSeparator();
        }
    };
    // A submenu is found by its own name, like an item.
    auto addSubmenu = [this](QMenu* menu, const char* name, const QString& caption) {
        QMenu* sub = menu->addMenu(caption);
        sub->menuAction()->setObjectName(QLatin1String(name));
        actions_.insert(QLatin1String(name), sub->menuAction());
        return sub;
    };

    file_ = bar->addMenu(QStringLiteral("ファイル"));
    file_->setObjectName(QStringLiteral("menuFile"));
    addItems(file_, kFileItems);

    settings_ = bar->addMenu(QStringLiteral("設定"));
    settings_->setObjectName(QStringLiteral("menuSettings"));
    QMenu* skinMenu = addSubmenu(settings_, "smSkin", QStringLiteral("スキン"));
    // Parented to the window, which deletes it; a QActionGroup is exclusive by default, so
    // checking one skin unchecks the one checked before.
    skinItems_ = new QActionGroup(window);
    for (int i = 0; i < Skins::count(); ++i) {
        const SkinInfo& s = Skins::all()[i];
        QAction* a = add(skinMenu, s.menuItem, QLatin1String(s.name));
        a->setCheckable(true);
        skinItems_->addAction(a);
    }
    QMenu* typingMenu = addSubmenu(settings_, "smTypingSound", QStringLiteral("タイプ音"));
    auto* typingGroup = new QActionGroup(window);
    // Names run smTyping1 upward, and caption i comes from index i - 1 of TypingSoundCaptions(),
    // so that list needs at least kTypingSoundTypes entries; item 1 starts checked.
    for (int i = 1; i <= kTypingSoundTypes; ++i) {
        QAction* a = typingMenu->addAction(QString::fromStdString(TypingSoundCaptions()[size_t(i - 1)]));
        a->setObjectName(QStringLiteral("smTyping%1").arg(i));
        a->setCheckable(true);
        a->setChecked(i == 1);
        typingGroup->addAction(a);
        actions_.insert(a->objectName(), a);
    }
    settings_->addSeparator();
    add(settings_, "smPreferences", QStringLiteral("その他"));

    info_ = bar->addMenu(QStringLiteral("情報"));
    info_->setObjectName(QStringLiteral("menuInfo"));
    addItems(info_, kInfoItems);

    game_ = bar->addMenu(QStringLiteral("ゲーム"));
    game_->setObjectName(QStringLiteral("menuGame"));
    // The game menu's action is hidden here, and show() never makes it visible again.
    game_->menuAction()->setVisible(false);
    // The bar keeps its height while its menus are hidden (title screen), so
    // the client area never jumps: the text height and the items' padding.
    bar->setFixedHeight(QFontMetrics(bar->font()).height() + 10);

    hide();
}

QAction* StudyMenus::action(const QString& objectName) const { return actions_.value(objectName); }

void StudyMenus::show() {
    // The three menus change together, so a visible settings menu means they are all shown already
    // and a repeated call does nothing.
    if (settings_->menuAction()->isVisible()) return;
    for (QMenu* m : {file_, settings_, info_}) m->menuAction()->setVisible(true);
}

void StudyMenus::hide() {
    for (QMenu* m : {file_, settings_, info_, game_}) m->menuAction()->setVisible(false);
}

}  // namespace veltara::app

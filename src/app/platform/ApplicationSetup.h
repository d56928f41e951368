#pragma once
// What the application object needs before the first window: its name (with
// no display name, so window captions stay exactly as each window sets them),
// the Japanese face, and Qt's own Japanese texts for standard buttons and
// dialogs ("キャンセル", "はい", "いいえ" ...).
class QCoreApplication;

namespace veltara::app {

// Returns false when Qt's Japanese translations are not installed (the
// standard buttons then stay English; everything else works).
bool SetUpApplication(QCoreApplication& app);

}  // namespace veltara::app

// Rules of the study window's own furniture: its size, the picture of the
// week, the skins' colours and the drawn pictures it names.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/study/Artwork.h"
#include "app/study/MainForm.h"
#include "app/study/Skins.h"

using namespace veltara;
using namespace veltara::app;

namespace {

TEST(StudyWindowLayout, WindowIsShorterOnScreensOf768OrLess) {
    struct Row {
        int screen, height;
    };
    for (const Row r : {Row{1080, 768}, Row{769, 768}, Row{768, 734}, Row{600, 734}}) {
        EXPECT_EQ(TMainForm::windowSizeFor(r.screen), QSize(1024, r.height)) << r.screen;
    }
}

TEST(StudyWindowLayout, WeekOfTheYearCountsBackToTheFirstOfJanuary) {
    struct Row {
        Date day;
        int week;
    };
    const Row rows[] = {
        {{2026, 1, 2}, 1},    // one day back
        {{2026, 1, 7}, 1},    // six days back
        {{2026, 1, 8}, 2},    // seven days back
        {{2026, 12, 16}, 50},
        {{2026, 12, 31}, 52},  // 364 days back gives 53, capped
        {{2026, 1, 1}, 52},    // a whole year back (365 days), capped
        {{2025, 1, 1}, 52},    // after a leap year: 366 days back
    };
    for (const Row& r : rows) EXPECT_EQ(TMainForm::WeekOfYear(r.day), r.week) << r.day.year << "/" << r.day.month << "/" << r.day.day;
}

TEST(StudyWindowLayout, SkinColoursAreWindowsColourValues) {
    // Blue-green-red byte order: Athena's text colour 8018019 is 0x7A5863.
    EXPECT_EQ(Skins::fromWindowsColour(8018019), QColor(0x63, 0x58, 0x7A));
    EXPECT_EQ(Skins::fromWindowsColour(0x0000FF), QColor(255, 0, 0));
    ASSERT_NE(Skins::find(QStringLiteral("Eos")), nullptr);
    EXPECT_EQ(Skins::find(QStringLiteral("Gaia")), nullptr);
    // Every skin names one of the three curve-picture sets.
    for (int i = 0; i < Skins::count(); ++i) {
        const QString suffix = QLatin1String(Skins::all()[i].curveSuffix);
        EXPECT_TRUE(suffix == "_A" || suffix == "_B" || suffix == "_C") << Skins::all()[i].name;
    }
}

TEST(StudyWindowLayout, EveryNamedPictureIsDrawn) {
    int argc = 1;
    char name[] = "layout_test";
    char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
    QStringList names;
    for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99}) names << Artwork::levelPictureName(level);
    for (const char* stage : {"Stage1", "Stage2", "Stage3"})
        for (const char* suffix : {"_A", "_B", "_C"}) {
            names << QLatin1String(stage) + QLatin1String(suffix);
            if (QLatin1String(stage) != QLatin1String("Stage3"))
                names << QLatin1String(stage) + QLatin1String(suffix) + QStringLiteral("_hint");
        }
    for (int i = 1; i <= 4; ++i) names << QStringLiteral("Signal_Start%1").arg(i);
    names << "Signal_Q" << "Signal_O" << "Signal_X";
    for (int w = 1; w <= 52; ++w) names << QStringLiteral("G%1").arg(w);
    for (const QString& n : names) {
        const QPixmap pm = Artwork::picture(n);
        EXPECT_FALSE(pm.isNull()) << n.toStdString();
    }
    EXPECT_EQ(Artwork::picture(QStringLiteral("Stage2_B")).size(), QSize(800, 175));
    EXPECT_EQ(Artwork::picture(QStringLiteral("G17")).size(), QSize(120, 90));
    EXPECT_TRUE(Artwork::levelPictureName(13).isEmpty());
    EXPECT_TRUE(Artwork::picture(QStringLiteral("G53")).isNull());
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(Artwork::optionImage(i).isNull()) << i;
}

}  // namespace

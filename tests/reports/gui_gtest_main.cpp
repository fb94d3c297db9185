#include <gtest/gtest.h>
#include <QGuiApplication>

// The report tests lay pages out with fonts, which need a QGuiApplication (the offscreen
// platform: no display).
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

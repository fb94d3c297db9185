#include <gtest/gtest.h>
#include <QCoreApplication>

// The core tests run inside a QCoreApplication so that Qt's resources, event loop and
// standard paths behave as in the program.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

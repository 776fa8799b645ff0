// The builder's windowed start, ending as soon as the window is on the screen.
#include "app/WindowedStart.h"

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    return brindle::runWindowed(argc, argv, [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
}

// The builder's windowed start as the program makes it (the window module
// loaded beside the program), ending as soon as the window is on the screen.
#include "app/WindowModule.h"

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    return brindle::windowModule::run(argc, argv, [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
}

// The reference of a headless start: a bare Qt Core program printing one line.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::puts("ready");
    return 0;
}

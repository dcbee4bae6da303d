// A plain Qt Widgets window that ends right after its first painted frame, linking Qt Widgets only: the
// floor any Qt program pays for its start. bench/whole_process.py times it against bench_app_first_frame.

#include "exit_after_first_frame.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    ExitAfterFirstFrame exitAfterFirstFrame;
    QWidget window;
    window.resize(1280, 800);
    window.installEventFilter(&exitAfterFirstFrame);
    window.show();
    return application.exec();
}

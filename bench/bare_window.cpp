#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>

// The reference of the start-up measure: a bare Qt main window with one table view.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    auto* view = new QTableView(&window);
    auto* model = new QStandardItemModel(100, 34, view);
    view->setModel(model);
    window.setCentralWidget(view);
    window.resize(1024, 733);
    window.show();
    return app.exec();
}

#pragma once
// The viewer's main window: the picture panel with File and View menus.
#include <QImage>
#include <QMainWindow>
#include <QString>

namespace imgview {

class PictureView;

class ImageWindow : public QMainWindow {
    Q_OBJECT
public:
    ImageWindow(const QImage& picture, const QString& path, QWidget* parent = nullptr);

    PictureView* view() const { return view_; }

    // Asks for a printer and prints the picture on one page.
    void print();

private:
    PictureView* view_ = nullptr;
};

}  // namespace imgview

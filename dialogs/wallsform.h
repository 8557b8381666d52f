#pragma once
// Edit > Walls…: the closed outline as a table, one row per wall with its
// length and direction, both editable; the closing error; closing with the
// last wall, inserting and deleting walls (the room's doorways keep to their
// walls; a wall with a doorway is not deleted). OK replaces the outline with the
// edited walls (all at once, refused with a message in the dialog when the
// outline would not close or would cross itself); Cancel changes nothing.
#include <QDialog>

#include "design/design_state.h"
#include "design/wall_edit.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class Twallsform : public QDialog {
    Q_OBJECT
public:
    Twallsform(plk::DesignState& design, QWidget* owner);

    const plk::WallChain& chain() const { return chain_; }

    void CloseClick();   // "Close with the last wall"
    void InsertClick();  // after the current row; refused with a message when a doorway fits in neither half
    void DeleteClick();  // the current row; refused with a message when it holds a doorway
    void accept() override;

    QTableWidget* table = nullptr;
    QLabel* closing = nullptr;  // the closing error
    QLabel* message = nullptr;  // why the last edit or OK was refused
    QPushButton* closebutton = nullptr;
    QPushButton* insertbutton = nullptr;
    QPushButton* deletebutton = nullptr;

private:
    void fill_table();
    void cell_edited(QTableWidgetItem* item);
    void show_message(const QString& text);

    plk::DesignState& design_;
    plk::WallChain chain_;
    bool edited_ = false;
};

#pragma once
// Edit > Obstacles… and Edit > Doorways & Pipes…: the room's obstacles,
// doorways and pipes as tables in the style of the wall table, with typed
// lengths in the design's units. Positions are measured from the room's top
// left (the left-most and the top-most wall), as a fitter measures them from
// two walls. Every edit is checked against the outline at once and the
// reason shown, naming the item; OK applies the tables all at once, or is
// refused with that reason; Cancel changes nothing.
#include <QDialog>

#include "design/design_state.h"
#include "design/room_features.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The obstacles: one row each with the box around it (from the left, from the
// top, width, depth) and its number of corners; below, the corners of the
// obstacle chosen. A rectangular unit or column is typed as its box; any other
// shape (an L-shaped kitchen block) by its corners. Editing the box moves the
// obstacle or stretches it, whatever its shape.
class Tobstaclesform : public QDialog {
    Q_OBJECT
public:
    Tobstaclesform(plk::DesignState& design, QWidget* owner);

    const plk::RoomFeatures& room() const { return room_; }

    void AddClick();           // a rectangle of 600 x 600 mm in the middle of the room
    void DeleteClick();        // the obstacle of the current row
    void AddCornerClick();     // halves the side after the current corner
    void DeleteCornerClick();  // the current corner
    void accept() override;

    QTableWidget* table = nullptr;    // From left, From top, Width, Depth, Corners
    QTableWidget* corners = nullptr;  // From left, From top of the current obstacle's corners
    QLabel* message = nullptr;        // why the tables would be refused
    QPushButton* addbutton = nullptr;
    QPushButton* deletebutton = nullptr;
    QPushButton* addcornerbutton = nullptr;
    QPushButton* deletecornerbutton = nullptr;

private:
    void fill_table();
    void fill_corners();
    void cell_edited(QTableWidgetItem* item);
    void corner_edited(QTableWidgetItem* item);
    void check();
    int current_obstacle() const;

    plk::DesignState& design_;
    plk::RoomFeatures room_;
    double left_ = 0;  // the room's left-most and top-most wall, canvas pixels
    double top_ = 0;
};

// The doorways (wall, offset along the wall from its first corner, width,
// depth through the wall, jamb undercut each side) and the pipes (centre from
// the left and from the top, diameter). New items get `defaults`; the sizes of
// the last doorway and pipe in the tables become the defaults on OK, for the
// next one placed here or on the drawing.
class Tdoorwaysform : public QDialog {
    Q_OBJECT
public:
    Tdoorwaysform(plk::DesignState& design, plk::FeatureDefaults& defaults, QWidget* owner);

    const plk::RoomFeatures& room() const { return room_; }

    void AddDoorwayClick();  // in the middle of the current doorway's wall, or of wall 1
    void DeleteDoorwayClick();
    void AddPipeClick();  // in the middle of the room
    void DeletePipeClick();
    void accept() override;

    QTableWidget* doorways = nullptr;  // Wall, Offset, Width, Depth, Undercut
    QTableWidget* pipes = nullptr;     // From left, From top, Diameter
    QLabel* message = nullptr;
    QPushButton* adddoorbutton = nullptr;
    QPushButton* deletedoorbutton = nullptr;
    QPushButton* addpipebutton = nullptr;
    QPushButton* deletepipebutton = nullptr;

private:
    void fill_tables();
    void doorway_edited(QTableWidgetItem* item);
    void pipe_edited(QTableWidgetItem* item);
    void check();

    plk::DesignState& design_;
    plk::FeatureDefaults& defaults_;
    plk::RoomFeatures room_;
    double left_ = 0;
    double top_ = 0;
};

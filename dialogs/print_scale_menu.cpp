/*
 * Builds the Print Scale menu as four checkable actions in one exclusive group, so exactly one is
 * checked after a choice; each action writes its scale into the caller's integer when triggered,
 * and the check starts on the entry equal to that integer (none if it matches no entry).
 */
#include "dialogs/print_scale_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace plk {

QMenu* make_print_scale_menu(QWidget* parent, int& scale) {
    auto* menu = new QMenu("Print &Scale", parent);
    menu->setObjectName("print_scale_menu");
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const struct {
        int scale;
        const char* text;
    } choices[] = {{0, "&Fit to Page"}, {20, "1:&20"}, {50, "1:&50"}, {100, "1:&100"}};
    for (const auto& c : choices) {
        QAction* action = menu->addAction(c.text);
        // Object names read print_scale_fit for 0 and print_scale_20, print_scale_50 or
        // print_scale_100 otherwise.
        action->setObjectName(QString("print_scale_%1").arg(c.scale == 0 ? QString("fit") : QString::number(c.scale)));
        action->setCheckable(true);
        action->setChecked(c.scale == scale);
        group->addAction(action);
        const int chosen = c.scale;
        // `scale` is held by reference, so the int must outlive the menu; `chosen` is copied, so
        // each action keeps its own value.
        QObject::connect(action, &QAction::triggered, menu, [&scale, chosen] { scale = chosen; });
    }
    return menu;
}

}  // namespace plk

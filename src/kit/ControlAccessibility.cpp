#include "kit/ControlAccessibility.h"

#include <QAccessibleWidget>

#include "kit/Label.h"
#include "kit/PictureBox.h"

namespace mvaddr {
namespace {

// What screen readers see of a control that may report clicks.
template <class Control>
class ClickableAccessible : public QAccessibleWidget {
  public:
    ClickableAccessible(Control* control, QAccessible::Role clickableRole,
                        QAccessible::Role plainRole)
        : QAccessibleWidget(control, plainRole),
          clickableRole_(clickableRole),
          plainRole_(plainRole) {}

    QAccessible::Role role() const override {
        return control()->isClickable() ? clickableRole_ : plainRole_;
    }

    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            text = ShownText(*control());
        }
        return text;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (control()->isClickable()) {
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && control()->isClickable()) {
            control()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) {
            return {QStringLiteral("Space"), QStringLiteral("Return")};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

  private:
    Control* control() const { return static_cast<Control*>(widget()); }

    static QString ShownText(const Label& label) { return label.text(); }
    static QString ShownText(const PictureBox&) { return {}; }

    QAccessible::Role clickableRole_;
    QAccessible::Role plainRole_;
};

// Qt asks the factories from the last installed on, with the class names of
// the object's Qt classes: the kit's controls answer as the Qt class they are
// made from, so they are told apart by their type.
QAccessibleInterface* ControlInterface(const QString&, QObject* object) {
    if (auto* label = dynamic_cast<Label*>(object)) {
        return new ClickableAccessible<Label>(label, QAccessible::Link, QAccessible::StaticText);
    }
    if (auto* box = dynamic_cast<PictureBox*>(object)) {
        return new ClickableAccessible<PictureBox>(box, QAccessible::Button, QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

void EnsureControlAccessibility() {
    // Qt installs a factory once; it also drops them all when the
    // application ends, so each new one asks again.
    QAccessible::installFactory(ControlInterface);
}

}  // namespace mvaddr

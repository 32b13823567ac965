#pragma once

#include <QByteArray>
#include <QHash>
#include <QWidget>

namespace kestrune {

/// The controls `FormBuilder::build` made from a layout, by object name. Asking for a name
/// the layout does not hold, or for the wrong kind, is a programming error and stops the
/// program at once rather than leaving a control unwired.
class FormControls {
  public:
    void add(const char* name, QWidget* control) { m_controls.insert(QByteArray(name), control); }

    template <class W> W* at(const char* name) const {
        QWidget* w = m_controls.value(QByteArray(name));
        if (!w)
            qFatal("layout holds no control named %s", name);
        W* typed = qobject_cast<W*>(w);
        if (!typed)
            qFatal("control %s is not a %s", name, W::staticMetaObject.className());
        return typed;
    }
    bool contains(const char* name) const { return m_controls.contains(QByteArray(name)); }
    qsizetype size() const { return m_controls.size(); }

  private:
    QHash<QByteArray, QWidget*> m_controls;
};

} // namespace kestrune

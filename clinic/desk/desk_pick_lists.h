// SPDX-License-Identifier: MIT
// The pop-up pick list of the patient fields: past names, departments, addresses, diagnoses.
#pragma once

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>

class DeskCatalogue;
class ItemListBox;

class DeskPickLists final : public QObject {
public:
    enum class Source { PastNames, Departments, Addresses, Diagnoses };
    struct Controls {
        ItemListBox *list;
        QWidget *sheet;            // on which the fields and the list lie
        QList<QLineEdit *> fields; // the form's fields, none of which the list may cover
    };
    // Fills the list with the past names; false when they could not be read (said so).
    using PastNamesFill = std::function<bool()>;

    // Lives as long as its list.
    DeskPickLists(const Controls &controls, DeskCatalogue &catalogue, PastNamesFill fillPastNames);

    // A press in the field, or Down, opens its list; the keys of an open list stay with it.
    void attach(QLineEdit *field, Source source);
    void OpenPickList(QLineEdit *field, Source source);
    void HidePickList();
    // The mouse moved over the sheet: off the way from the field down to an open list, the
    // list closes.
    void sheetMouseMoved(QPoint at);
    // The field into which the list types the chosen entry: the last one that opened it.
    QLineEdit *target() const { return m_target; }

private:
    bool PickListKey(int key);
    void TakePickListChoice(int row);
    QRect pickListPassage() const;
    QStringList entries(Source source);

    Controls m_controls;
    DeskCatalogue &m_catalogue;
    PastNamesFill m_fillPastNames;
    QPointer<QLineEdit> m_target;
};

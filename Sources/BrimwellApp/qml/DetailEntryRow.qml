import QtQuick
import Brimwell

// One entry of the entries card: its selection circle (a dot for a report-only rule), its name with
// the full path as tooltip, the reveal button, its size, a delete button for the rules that remove
// entries one by one, and a bar scaled against the largest entry. Pressing the row selects or
// deselects the entry.
DetailRow {
    id: entryRow

    required property RulePagePresenter presenter
    required property int index
    readonly property var info: presenter.rows[index] || ({})
    readonly property var page: presenter.page
    readonly property string entryID: info.id || ""

    objectName: "entryRow." + entryID
    checkStyle: page.reportOnly === true ? "dot" : "check"
    selected: info.selected === true
    name: info.name || ""
    nameToolTip: entryID
    revealPath: entryID
    sizeText: info.sizeText || ""
    fraction: info.fraction || 0
    barColor: Theme.system(page.styleColor || "blue")
    showsDelete: page.deletesEntries === true
    deleteToolTip: info.deleteToolTip || ""

    onToggled: presenter.toggleEntry(entryID)
    onDeleteRequested: presenter.askToDeleteEntry(entryID)
}

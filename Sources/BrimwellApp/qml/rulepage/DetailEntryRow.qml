import QtQuick
import Brimwell

// One entry of the entries card: its selection circle (a dot for a report-only rule), its name with
// the full path as tooltip, the reveal button, its size, a delete button for the rules that remove
// entries one by one, and a bar scaled against the largest entry. Pressing the row selects or
// deselects the entry. The card sets its values from the entry's row and the page.
DetailRow {
    id: entryRow

    required property RulePagePresenter presenter
    // The entry's path.
    required property string entryID

    objectName: "entryRow." + entryID
    nameToolTip: entryID
    revealPath: entryID

    onToggled: presenter.toggleEntry(entryID)
    onDeleteRequested: presenter.askToDeleteEntry(entryID)
}

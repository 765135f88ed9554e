import QtQuick
import Brimwell

// The Docker part of a rule page with a Docker usage breakdown: the deep-clean card, then, once the
// model holds the inventory, the images, containers and volumes sections. The open state of the
// three sections lives here, so it stays while this section stands on the page, also from rule to
// rule. A row's delete button only names the item (`deleteRequested`); the page asks and removes.
Column {
    id: section

    required property AppModel appModel
    // The rule whose breakdown rows give the reclaimable hints (OrbStack's unless set).
    property alias ruleId: presenterObject.ruleId

    property bool imagesExpanded: true
    property bool containersExpanded: false
    property bool volumesExpanded: true

    readonly property DockerSectionPresenter presenter: presenterObject

    // An inventory row's delete button, with the item's DockerItem id.
    signal deleteRequested(string itemId)

    objectName: "dockerSectionContent"
    spacing: 16

    DockerSectionPresenter {
        id: presenterObject
        model: section.appModel
    }

    DockerDeepCleanCard {
        width: section.width
        presenter: presenterObject
    }

    Repeater {
        // The sections are built while the Docker part shows.
        model: section.visible ? presenterObject.sections : null
        delegate: DockerInventorySection {
            id: inventory
            width: section.width
            expanded: section[inventory.key + "Expanded"] === true
            deleteEnabled: presenterObject.deleteEnabled
            onToggleRequested: {
                const name = inventory.key + "Expanded"
                section[name] = !section[name]
            }
            onDeleteRequested: (itemId) => section.deleteRequested(itemId)
        }
    }
}

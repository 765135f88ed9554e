/*
 * Drives Docker work through the host's background job and keeps the fields that show its
 * progress. A start, prune or item removal ends in a forced inventory load, so the list follows
 * what the daemon reports. Flags are set before a job is queued and cleared in its callback, both
 * on the UI thread, so they need no lock.
 */
#include "model/DockerActions.h"

#include "docker/DockerInventoryLister.h"
#include "docker/DockerItemRemover.h"
#include "docker/DockerPruner.h"
#include "docker/DockerUsageLister.h"
#include "model/ModelHost.h"
#include "model/SetAndNotify.h"
#include "rules/RuleIds.h"

#include <QProcess>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// The OrbStack start: one test of the socket before the first sleep and after each but the last.
constexpr std::chrono::milliseconds socketPollInterval = 1000ms;
// With one test before each sleep, a socket that never appears costs 40 tests and about 40 seconds
// of sleeping.
constexpr int socketPollSleeps = 40;
constexpr std::chrono::milliseconds orbStackSettleWait = 2000ms;

} // namespace

DockerActions::DockerActions(ModelHost& host, QObject* parent) : QObject(parent), m_host(host) {}

// ---- Setters ----

void DockerActions::setPruningTarget(std::optional<DockerPruneTarget> target)
{
    setAndNotify(this, &DockerActions::pruningTargetChanged, m_pruningTarget, target);
}

void DockerActions::setDockerInventory(const std::optional<DockerInventory>& inventory)
{
    m_dockerInventory = inventory;
    emit dockerInventoryChanged();
}

void DockerActions::setIsLoadingInventory(bool loading)
{
    setAndNotify(this, &DockerActions::isLoadingInventoryChanged, m_isLoadingInventory, loading);
}

void DockerActions::setIsStartingOrbStack(bool starting)
{
    setAndNotify(this, &DockerActions::isStartingOrbStackChanged, m_isStartingOrbStack, starting);
}

// ---- OrbStack start ----

void DockerActions::startOrbStack()
{
    if (m_isStartingOrbStack)
        return;
    setIsStartingOrbStack(true);
    // The worker uses this copy, so a later setActionTools on the UI thread cannot change it
    // midway.
    const ActionTools tools = m_actionTools;
    m_host.runInBackground(
        this, AppModelPriority::userInitiated,
        [tools] {
            // Not waited for; a launch that fails shows only as a socket that never appears.
            QProcess::startDetached(tools.launcher, tools.launcherArguments);
            int sleeps = 0;
            while (!DockerUsageLister::daemonAvailable()) {
                tools.sleep(socketPollInterval);
                if (++sleeps >= socketPollSleeps)
                    break;
            }
        },
        [this, after = tools.after] {
            // Runs whether the socket appeared or the polling gave up. The starting flag stays set
            // through this wait, so a second start is still refused.
            after(orbStackSettleWait, this, [this] {
                setIsStartingOrbStack(false);
                m_host.refineOrbStackIfNeeded(true);
                loadDockerInventory(true);
            });
        });
}

// ---- Docker ----

void DockerActions::loadDockerInventory(bool force)
{
    // Force skips only the test for an inventory already held; a load under way still turns the
    // call away.
    if ((!force && m_dockerInventory) || m_isLoadingInventory)
        return;
    setIsLoadingInventory(true);
    m_host.runInBackground(
        this, AppModelPriority::userInitiated, [] { return DockerInventoryLister::fetch(); },
        [this](const std::optional<DockerInventory>& inventory) {
            {
                // The scope closes before the loading flag changes, so only the inventory's
                // notification belongs to the spring.
                ModelHost::SpringScope spring(m_host);
                setDockerInventory(inventory);
            }
            setIsLoadingInventory(false);
        });
}

void DockerActions::prune(DockerPruneTarget target)
{
    if (m_host.isBusy() || m_pruningTarget)
        return;
    setPruningTarget(target);
    m_host.runInBackground(
        this, AppModelPriority::userInitiated, [target] { return DockerPruner::prune(target); },
        [this, target](const std::optional<QString>& freed) {
            // An absent value means the prune failed or threw; otherwise it holds the freed amount
            // as text.
            m_host.setLastSummary(freed ? ActionSummary::dockerPruned(target, *freed)
                                        : ActionSummary::dockerPruneFailed(target));
            setPruningTarget(std::nullopt);
            loadDockerInventory(true);
            m_host.rescanRules({RuleIds::orbStack});
        });
}

void DockerActions::deleteDockerItem(const DockerItem& item)
{
    if (m_pruningTarget)
        return;
    m_host.runInBackground(
        this, AppModelPriority::userInitiated, [item] { return DockerItemRemover::remove(item); },
        [this, item](bool removed) {
            m_host.setLastSummary(removed ? ActionSummary::dockerItemDeleted(item.name, item.size)
                                          : ActionSummary::dockerItemDeleteFailed(item.name));
            // Drops the row at once instead of waiting for the reload. The inventory is tested
            // again here because a failed fetch may have cleared it while the removal ran.
            if (removed && m_dockerInventory) {
                ModelHost::SpringScope spring(m_host);
                setDockerInventory(m_dockerInventory->removing(item));
            }
            // Also runs after a failed removal, so the list is fetched afresh either way.
            loadDockerInventory(true);
            m_host.rescanRules({RuleIds::orbStack, RuleIds::docker});
        });
}

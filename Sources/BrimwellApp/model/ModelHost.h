#pragma once

// What the model's action groups share with the model that holds them: the background job that runs
// a blocking core call, the outcome line (`lastSummary`), the guard of a full scan or clean
// (`isBusy`), the rescan of rules by id, the scan pipeline's merge of a result and the OrbStack
// refinement, and the spring marker (`animated`). AppModel implements it; every group keeps its
// own fields and reaches the model's shared state only through here. UI thread only.

#include "entries/RuleScanResult.h"
#include "model/ActionSummary.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <optional>
#include <type_traits>
#include <utility>

// Priorities of background tasks on the global pool.
namespace AppModelPriority {
inline constexpr int userInitiated = 2;
inline constexpr int utility = 0;
} // namespace AppModelPriority

class ModelHost
{
public:
    // Sets `animated` for its lifetime (nestable): the notifications emitted meanwhile belong to a
    // change that runs in the standard spring.
    class SpringScope
    {
    public:
        explicit SpringScope(ModelHost& host) : m_host(host) { m_host.beginSpring(); }
        ~SpringScope() { m_host.endSpring(); }
        SpringScope(const SpringScope&) = delete;
        SpringScope& operator=(const SpringScope&) = delete;

    private:
        ModelHost& m_host;
    };

    // A full scan or a clean runs.
    virtual bool isBusy() const = 0;
    // The outcome of the last user operation.
    virtual void setLastSummary(const std::optional<ActionSummary>& summary) = 0;
    // Streams the scan rules with these ids again and merges their results.
    virtual void rescanRules(const QSet<QString>& ruleIDs) = 0;
    // Merges one result into the results, as an arriving scan result is.
    virtual void apply(const RuleScanResult& result) = 0;
    // Breaks the OrbStack result down by Docker usage when it needs it (always with `force`).
    virtual void refineOrbStackIfNeeded(bool force) = 0;

    // Runs `work` on the global pool at `priority` and hands its value to `done` on the UI thread,
    // unless `owner` is gone by then. `done` runs whatever `work` does: when it throws, `done` gets
    // the value of `failed()` instead (by default a value-initialised one: false, absent, empty), so
    // the guard flag the caller set is always cleared and an outcome is always recorded.
    template <typename Work, typename Done>
    void runInBackground(QObject* owner, int priority, Work work, Done done);
    template <typename Work, typename Done, typename Failed>
    void runInBackground(QObject* owner, int priority, Work work, Done done, Failed failed);

protected:
    ModelHost() = default;
    ~ModelHost() = default;
    ModelHost(const ModelHost&) = delete;
    ModelHost& operator=(const ModelHost&) = delete;

    // The first begin and the last end of nested scopes toggle `animated`.
    virtual void beginSpring() = 0;
    virtual void endSpring() = 0;
};

template <typename Work, typename Done>
void ModelHost::runInBackground(QObject* owner, int priority, Work work, Done done)
{
    if constexpr (std::is_void_v<std::invoke_result_t<Work&>>)
        runInBackground(owner, priority, std::move(work), std::move(done), [] {});
    else
        runInBackground(owner, priority, std::move(work), std::move(done),
                        [] { return std::invoke_result_t<Work&>{}; });
}

template <typename Work, typename Done, typename Failed>
void ModelHost::runInBackground(QObject* owner, int priority, Work work, Done done, Failed failed)
{
    QPointer<QObject> self(owner);
    QThreadPool::globalInstance()->start(
        [self, work = std::move(work), done = std::move(done), failed = std::move(failed)]() mutable {
            if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
                try {
                    work();
                } catch (...) {
                }
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, done]() mutable {
                        if (self)
                            done();
                    },
                    Qt::QueuedConnection);
            } else {
                using Value = std::invoke_result_t<Work&>;
                std::optional<Value> value;
                try {
                    value.emplace(work());
                } catch (...) {
                    value.emplace(failed());
                }
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, done, value = std::move(*value)]() mutable {
                        if (self)
                            done(std::move(value));
                    },
                    Qt::QueuedConnection);
            }
        },
        priority);
}

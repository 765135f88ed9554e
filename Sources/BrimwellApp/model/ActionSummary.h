/*
 * Holds one outcome as a variant of small value structs, so a summary carries one case and just
 * the values that case needs. The static factories build a summary from plain arguments, and the
 * two const methods read it back by visiting the variant. The defaulted equality of the whole
 * rests on that of each case, so a new case needs its own.
 */
#pragma once

#include "docker/DockerPruneTarget.h"

#include <QString>

#include <variant>

// The outcome of the last clean, removal, prune or maintenance command, shown as one line in the
// bottom bar. Two summaries are equal when they have the same case and equal values.
struct ActionSummary
{
    // First in the variant, so a default-made ActionSummary holds this case with 0 bytes and no
    // failures.
    struct Cleaned
    {
        // The freed amount; for a clean to the trash the message adds that the space comes back
        // once the trash is emptied.
        qint64 bytes = 0;
        bool toTrash = false;
        // How many entries failed, not why: from 1 up, the message gains a failure part and the
        // outcome counts as failed.
        qint64 failures = 0;
        bool operator==(const Cleaned&) const = default;
    };
    struct WorktreeRemoved
    {
        QString name;
        qint64 bytes = 0;
        bool operator==(const WorktreeRemoved&) const = default;
    };
    // Carries no error text: the message names git's command as the source of the error.
    struct WorktreeRemoveFailed
    {
        QString name;
        bool operator==(const WorktreeRemoveFailed&) const = default;
    };
    struct MaintenanceRan
    {
        // Put into the message as it stands; the command's output is not kept.
        QString command;
        bool operator==(const MaintenanceRan&) const = default;
    };
    // One case for a command that does not exist and for one that reported an error; the message
    // names both.
    struct MaintenanceFailed
    {
        QString command;
        bool operator==(const MaintenanceFailed&) const = default;
    };
    struct DockerItemDeleted
    {
        QString name;
        qint64 bytes = 0;
        bool operator==(const DockerItemDeleted&) const = default;
    };
    // The message gives "in use" as a possible cause only, since no reason is stored here.
    struct DockerItemDeleteFailed
    {
        QString name;
        bool operator==(const DockerItemDeleteFailed&) const = default;
    };
    struct SimulatorDeleted
    {
        QString name;
        qint64 bytes = 0;
        bool operator==(const SimulatorDeleted&) const = default;
    };
    struct SimulatorDeleteFailed
    {
        QString name;
        bool operator==(const SimulatorDeleteFailed&) const = default;
    };
    struct OllamaModelDeleted
    {
        QString name;
        qint64 bytes = 0;
        bool operator==(const OllamaModelDeleted&) const = default;
    };
    // Ollama not running and its tool not being found share this case and one message.
    struct OllamaModelDeleteFailed
    {
        QString name;
        bool operator==(const OllamaModelDeleteFailed&) const = default;
    };
    // Session deletion has only a failure case in the variant.
    struct ClaudeSessionsDeleteFailed
    {
        QString name;
        bool operator==(const ClaudeSessionsDeleteFailed&) const = default;
    };
    struct DockerPruned
    {
        // The default only keeps the struct default-constructible; dockerPruned() sets the real
        // target.
        DockerPruneTarget target = DockerPruneTarget::buildCache;
        // The freed amount as docker printed it.
        QString freed;
        bool operator==(const DockerPruned&) const = default;
    };
    struct DockerPruneFailed
    {
        DockerPruneTarget target = DockerPruneTarget::buildCache;
        bool operator==(const DockerPruneFailed&) const = default;
    };

    // Case order as declared above (cleaned … dockerPruneFailed).
    std::variant<Cleaned, WorktreeRemoved, WorktreeRemoveFailed, MaintenanceRan, MaintenanceFailed,
                 DockerItemDeleted, DockerItemDeleteFailed, SimulatorDeleted, SimulatorDeleteFailed,
                 OllamaModelDeleted, OllamaModelDeleteFailed, ClaudeSessionsDeleteFailed, DockerPruned,
                 DockerPruneFailed>
        value;

    // The inner braces fill the struct in field order and the outer ones pick the variant case by
    // its type: cleaned(2048, false, 1) holds Cleaned with 2048 bytes, no trash note and one
    // failure.
    static ActionSummary cleaned(qint64 bytes, bool toTrash, qint64 failures)
    {
        return {Cleaned{bytes, toTrash, failures}};
    }
    static ActionSummary worktreeRemoved(const QString& name, qint64 bytes)
    {
        return {WorktreeRemoved{name, bytes}};
    }
    static ActionSummary worktreeRemoveFailed(const QString& name) { return {WorktreeRemoveFailed{name}}; }
    static ActionSummary maintenanceRan(const QString& command) { return {MaintenanceRan{command}}; }
    static ActionSummary maintenanceFailed(const QString& command) { return {MaintenanceFailed{command}}; }
    static ActionSummary dockerItemDeleted(const QString& name, qint64 bytes)
    {
        return {DockerItemDeleted{name, bytes}};
    }
    static ActionSummary dockerItemDeleteFailed(const QString& name)
    {
        return {DockerItemDeleteFailed{name}};
    }
    static ActionSummary simulatorDeleted(const QString& name, qint64 bytes)
    {
        return {SimulatorDeleted{name, bytes}};
    }
    static ActionSummary simulatorDeleteFailed(const QString& name) { return {SimulatorDeleteFailed{name}}; }
    static ActionSummary ollamaModelDeleted(const QString& name, qint64 bytes)
    {
        return {OllamaModelDeleted{name, bytes}};
    }
    static ActionSummary ollamaModelDeleteFailed(const QString& name)
    {
        return {OllamaModelDeleteFailed{name}};
    }
    static ActionSummary claudeSessionsDeleteFailed(const QString& name)
    {
        return {ClaudeSessionsDeleteFailed{name}};
    }
    // `freed` is text, unlike the byte counts of the other factories, so it cannot be added to a
    // total.
    static ActionSummary dockerPruned(DockerPruneTarget target, const QString& freed)
    {
        return {DockerPruned{target, freed}};
    }
    static ActionSummary dockerPruneFailed(DockerPruneTarget target) { return {DockerPruneFailed{target}}; }

    // The one-line message in the effective language, looked up in the application's string table.
    QString text() const;

    // Whether the outcome reports a failure: an operation that failed or was refused, or a clean
    // with at least one failed item (whatever it freed besides).
    bool reportsFailure() const;

    // Values are compared as stored: two prunes of one target with freed texts "1GB" and "1.0GB"
    // are different summaries.
    bool operator==(const ActionSummary&) const = default;
};

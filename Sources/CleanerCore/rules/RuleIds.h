#pragma once

#include <QLatin1String>

// The ids of the built-in rules that some part of the program treats on its own: the listers that
// stand in for a path rule, the rule built from worktree discovery, the OrbStack refinement, the
// targeted rescans, the rule page's own sections and filters, the maintenance commands and the
// exclusive sizing. Every such test or table names its rule here; the catalogue defines them.
namespace RuleIds {

// Docker Desktop's disk image; rescanned after a Docker item removal.
inline constexpr QLatin1String docker{"tool.docker"};
// OrbStack's disk image, broken down by Docker usage; rescanned after Docker actions.
inline constexpr QLatin1String orbStack{"tool.orbstack"};
// Listed by the Ollama lister; rows removed one model at a time.
inline constexpr QLatin1String ollama{"tool.ollama"};
// Built from worktree discovery rather than scanned.
inline constexpr QLatin1String codexWorktrees{"tool.codex-worktrees"};
// Listed by the Claude Code project lister; rows removed one project at a time; its sessions list.
inline constexpr QLatin1String claudeSessions{"code.claude-sessions"};
// The Codex session logs; its sessions list.
inline constexpr QLatin1String codexSessions{"code.codex-sessions"};
// Simulator devices, removed one at a time; has a maintenance command.
inline constexpr QLatin1String simulatorDevices{"xcode.simulator-devices"};
// The temporary folders: only the user's own items, filtered by size on the rule page.
inline constexpr QLatin1String tmpFolders{"sys.tmp-folders"};
// Sized by files with a single link; has a maintenance command.
inline constexpr QLatin1String pnpm{"pm.pnpm"};
// Rules with a maintenance command.
inline constexpr QLatin1String homebrew{"pm.homebrew"};
inline constexpr QLatin1String goBuild{"pm.go-build"};

} // namespace RuleIds

/*
 * Holds the pawn networking debug level in per-world storage; it reads as Error until SetDebug
 * stores another level for that world.
 */
#include "avatar/neighbours/IPawnNetworking.h"

#include "engine/core/PerWorld.h"

namespace Kardel::Pawn {

namespace {
struct NetworkingLog {
    PawnNetworking::DebugLevel level = PawnNetworking::DebugLevel::Error;
};
} // namespace

PawnNetworking::DebugLevel PawnNetworking::debug() { return engine::PerWorld<NetworkingLog>().level; }
void PawnNetworking::SetDebug(DebugLevel level) { engine::PerWorld<NetworkingLog>().level = level; }

} // namespace Kardel::Pawn

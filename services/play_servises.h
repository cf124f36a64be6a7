#pragma once
// The host's game service (sign-in, leaderboards). For now nothing is sent.
namespace PlayServises {
// Connects to the service; the request goes out at most once per process.
inline void init(bool) {}
}  // namespace PlayServises

#pragma once
// Where a player is: stopped (never played, stopped, ended or failed),
// loading (resolving its page or opening its stream), or reading its
// stream (playing or paused).

enum class Player_Phase { stopped, loading, reading };

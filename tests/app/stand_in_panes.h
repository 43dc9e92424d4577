#pragma once
// Plain windows in the places of the side panes that are not built yet, so
// that tests can drive the frame's pane toggles.

class Corvid_Frame;

void add_stand_ins_for_missing_side_panes(Corvid_Frame* frame);

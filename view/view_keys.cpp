/*
 * Works out an arrow key's effect on a copy of the view state, so the caller's view changes only
 * when it stores the returned one.
 */
#include "view/view_keys.h"

#include "view/page_layout.h"

static void PageDown(ScriptViewState& state, const RomImage& reference)
{
    // From page 997 the step to 998 is still taken; at 998 it stops, because painting page 998
    // already records entry 999, the table's last.
    if (state.pageIndex >= LastPageIndex)
        return;
    int32_t next = state.pageIndex + 1;
    RecordPageEntries(state, EntriesUpTo(state, reference, next));
    // A page at the image end would show nothing at all.
    if (state.PageTable[next] < RomImageSize)
        state.pageIndex = next;
}

KeyEffect ApplyViewKey(const ScriptViewState& state, const RomImage& reference, int virtualKey)
{
    KeyEffect effect = {state, KeyFollowUp::Repaint};
    switch (virtualKey) {
    case ArrowLeftKey:
        effect.followUp = KeyFollowUp::OpenEditor;
        break;
    case ArrowUpKey:
        if (effect.state.pageIndex > 0)
            --effect.state.pageIndex;
        break;
    case ArrowDownKey:
        PageDown(effect.state, reference);
        break;
    case ArrowRightKey:
        effect.state.showWorking = !effect.state.showWorking;
        break;
    default:
        effect.followUp = KeyFollowUp::Nothing;
        break;
    }
    return effect;
}

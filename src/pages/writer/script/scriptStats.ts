export interface ScriptStats {
  scenes: number;
  actions: number;
  dialogues: number;
  hasHook: boolean;
}

const SCENE_LINE = /^(?:场景|场次|内景|外景|int\.|ext\.)/gim;
const ACTION = /动作[:：]/g;
// Either a "对白:" label, or a short line that starts with a capital letter or
// an ideograph (a speaker's name) together with its line feed and the "（" of
// a stage direction under it, so that direction line is not read as a name.
const DIALOGUE = /对白[:：]|^[A-Z\u4e00-\u9fa5][^\n]{0,20}\n（?/gm;
const HOOK = /钩子|悬念|反转|危机/;

function count(text: string, pattern: RegExp): number {
  return text.match(pattern)?.length ?? 0;
}

/** The counts of the script structure check. */
export function scriptStats(text: string): ScriptStats {
  return {
    scenes: count(text, SCENE_LINE),
    actions: count(text, ACTION),
    dialogues: count(text, DIALOGUE),
    hasHook: HOOK.test(text),
  };
}

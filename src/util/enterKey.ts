/** The parts of a key press (DOM or React) that tell an Enter apart. */
export interface KeyPress {
  key: string;
  keyCode?: number;
  shiftKey?: boolean;
  isComposing?: boolean;
  /** React's synthetic events carry the composing flag only on the DOM event. */
  nativeEvent?: { isComposing?: boolean };
}

// Browsers report 229 for keys an input method takes. WebKit ends the
// composition before the Enter that confirms a candidate arrives, so that
// Enter says it is not composing and only this code gives it away.
const INPUT_METHOD_KEY_CODE = 229;

/** True while an input method (pinyin candidates, for instance) owns the key. */
export function isInputMethodKey(press: KeyPress): boolean {
  return !!(press.isComposing || press.nativeEvent?.isComposing) || press.keyCode === INPUT_METHOD_KEY_CODE;
}

/**
 * An Enter meant for the page (send, confirm, create), not one that picks an
 * input method's candidate. Shift+Enter is left to the field as a line break.
 */
export function isSubmitEnter(press: KeyPress): boolean {
  return press.key === 'Enter' && !press.shiftKey && !isInputMethodKey(press);
}

// Drives the director desk inside the real window by scripts in its document: the web
// driver cannot click into the desk's frame here, so the desk's own controls are used.

/** `inPage` runs a script in the main page; `waitFor` polls a probe until it gives a value. */
export function deskDriver(inPage, waitFor) {
  const prelude = `const desk = document.querySelector('iframe.director-studio-frame')?.contentDocument ?? document;
    const button = (text) => [...desk.querySelectorAll('button')].find((b) => b.textContent.trim() === text || b.getAttribute('aria-label') === text);
    const field = (label) => desk.querySelector(\`input[aria-label="\${label}"]\`);`;
  // Runs `steps` in the desk's document (`desk`), or in the main page when no desk is open.
  const inDesk = (steps) => inPage(`const done = arguments[0];
    ${prelude}
    try { ${steps}; done('ok'); } catch (error) { done(String(error)); }`);
  /** The value of `expression` in the desk's document, or null when it throws. */
  const readDesk = (expression) => inPage(`const done = arguments[0];
    ${prelude}
    try { done(${expression}); } catch { done(null); }`);
  const until = (what, script, timeoutMs) => waitFor(what, async () => (await inDesk(`if (!(${script})) throw 'not yet'`)) === 'ok', timeoutMs);
  // A React field takes typed text through its native setter and an input event; blurring commits it.
  const type = (label, text) =>
    inDesk(`const input = field(${JSON.stringify(label)});
      input.focus();
      Object.getOwnPropertyDescriptor(Object.getPrototypeOf(input), 'value').set.call(input, ${JSON.stringify(text)});
      input.dispatchEvent(new Event('input', { bubbles: true }));
      input.blur()`);
  return { inDesk, readDesk, until, type };
}

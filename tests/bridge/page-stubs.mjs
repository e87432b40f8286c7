// Scripts that run in the page before the bridge. They play the host's side
// (page API and invoker) and record what the page sees, so tests can read it back.

// Stands in for the host's page API and invoker. Each road either follows the
// external opener's contract (`validate`), refuses as the permission check does
// (`deny`), throws synchronously (`throw`), or is missing (`absent`).
// `no-open` leaves `__HOST__.shell` without an `open` function.
export function installHost({ api, invoker }) {
  const OPENER_PATTERN = '^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)).+';
  const calls = [];
  window.__hostCalls = calls;

  const answer = (mode, url) => {
    if (mode === 'throw') throw new Error('host bridge unavailable');
    if (mode === 'deny') return Promise.reject('Command shell.open not allowed by ACL');
    if (new RegExp(OPENER_PATTERN, 'u').test(url)) return Promise.resolve();
    return Promise.reject(
      'Scoped command argument at position 0 was found, but failed regex validation ' + OPENER_PATTERN,
    );
  };

  if (api === 'no-open') window.__HOST__ = { shell: {} };
  else if (api !== 'absent') {
    window.__HOST__ = {
      shell: {
        open(...args) {
          calls.push({ road: 'api', args });
          return answer(api, args[0]);
        },
      },
    };
  }
  if (invoker !== 'absent') {
    window.__HOST_INTERNALS__ = {
      invoke(command, args) {
        calls.push({ road: 'invoke', command, args });
        return answer(invoker, args && args.path);
      },
    };
  }
}

// Records console output, what existed when the first script ran, every click and
// context-menu event that reaches the window (and whether its default action was
// already prevented), and every overlay inserted into the document.
// With `holdNavigation` the recorder prevents the default action last, so that a
// link the bridge leaves alone does not actually leave the page.
export function installRecorder({ holdNavigation }) {
  window.__startState = {
    root: document.documentElement !== null,
    head: document.head !== null,
    body: document.body !== null,
    readyState: document.readyState,
  };

  window.__console = [];
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[level].bind(console);
    console[level] = (...args) => {
      window.__console.push({ level, args: args.map(String) });
      original(...args);
    };
  }

  window.__events = [];
  for (const type of ['click', 'contextmenu']) {
    window.addEventListener(type, (event) => {
      window.__events.push({ type, prevented: event.defaultPrevented });
      if (holdNavigation) event.preventDefault();
    });
  }

  window.__overlayAdds = 0;
  new MutationObserver((records) => {
    for (const record of records) {
      for (const node of record.addedNodes) {
        if (node.id === 'mivora-loading-overlay') window.__overlayAdds += 1;
      }
    }
  }).observe(document, { childList: true, subtree: true });
}

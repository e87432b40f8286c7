// The external opener's link script: links that ask for a new browsing context
// (target="_blank") open with the system's default handler instead of a new web view.
(function () {
  'use strict';

  const OPENABLE_PREFIXES = ['http://', 'https://', 'mailto:', 'tel:'];

  function enclosingLink(target) {
    for (let node = target; node; node = node.parentNode) {
      if (node.nodeType === 1 && node.localName === 'a') return node;
    }
    return null;
  }

  function isOpenable(href) {
    return typeof href === 'string' && href !== '' &&
      OPENABLE_PREFIXES.some(function (prefix) { return href.startsWith(prefix); });
  }

  function onClick(event) {
    // A script earlier in the page (such as a page bridge that handed the link to the
    // opener itself) has already dealt with this click; opening it again would open it twice.
    if (event.defaultPrevented) return;
    const link = enclosingLink(event.target);
    if (!link || link.target !== '_blank' || !isOpenable(link.href)) return;
    const internals = window.__HOST_INTERNALS__;
    if (!internals || typeof internals.invoke !== 'function') return;
    event.preventDefault();
    // Not awaited: the opener's refusal is its whole answer and the page has no one to tell.
    internals.invoke('shell.open', { path: link.href }).catch(function () {});
  }

  function listen() {
    if (document.body) document.body.addEventListener('click', onClick, false);
  }

  if (document.readyState === 'interactive' || document.readyState === 'complete') {
    listen();
  } else {
    window.addEventListener('DOMContentLoaded', listen, { once: true });
  }
})();

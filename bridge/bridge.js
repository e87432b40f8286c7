// Page bridge: injected at document start into every top-level page of the main
// window. Keeps navigation inside the client's scope, hands other links to the
// default browser, filters the context menu and covers the Discord sign-in
// round trip with a progress overlay.
(function () {
  'use strict';

  if (window.__mivoraBridgeLoaded) return;
  window.__mivoraBridgeLoaded = true;

  const ARCADE_RETURN = '/arcade';
  const ALLOWED_RE = /^\/(arcade|dashboard|login|register|api|\.netlify)(\/|$|\?|#)/;
  const EXACT_ALLOWED = ['/arcade', '/dashboard', '/login', '/register'];
  const INLINE_HOSTS = [
    'discord.com',
    'discordapp.com',
    'accounts.google.com',
    'oauth2.googleapis.com',
    'github.com',
    'appleid.apple.com',
  ];
  // Left to the web view: in-page anchors, script links and the mail and phone handlers.
  const PASS_THROUGH_PREFIXES = ['#', 'javascript:', 'mailto:', 'tel:'];
  const WARNING_TEXT = '[mivora-bridge] openExternal failed:';

  const DISCORD_PATH = '/api/auth/discord';
  const DISCORD_SELECTOR = 'a[href^="/api/auth/discord"]';
  const RETURN_MARKER = 'return=';
  const RETURN_PARAM = RETURN_MARKER + encodeURIComponent(ARCADE_RETURN);
  const CALLBACK_MARKERS = ['/auth-callback', '/api/auth/callback', '/.netlify/functions/auth-callback'];
  const NAVIGATE_DELAY_MS = 30;
  const OVERLAY_LIFETIME_MS = 30000;

  const OVERLAY_ID = 'mivora-loading-overlay';
  const OVERLAY_STYLE_ID = OVERLAY_ID + '-style';
  const DISCORD_LOGO_SVG =
    '<svg viewBox="0 0 24 24" fill="currentColor" aria-hidden="true"><path d="' +
    'M8.3 4.5C6.7 4.8 5.2 5.3 3.9 6.1 1.8 9.2 1.1 12.3 1.3 15.5 3 16.8 4.6 17.6 6.3 18.1' +
    'L7.3 16.6C6.7 16.4 6 16 5.4 15.6L5.8 15.3C9.8 17.1 14.2 17.1 18.2 15.3L18.6 15.6' +
    'C18 16 17.3 16.4 16.7 16.6L17.7 18.1C19.4 17.6 21 16.8 22.7 15.5 23 11.8 22.1 8.7 20.1 6.1' +
    'C18.8 5.3 17.3 4.8 15.7 4.5L15.3 5.3C13.1 5 10.9 5 8.7 5.3Z' +
    'M7.2 11.7A1.7 1.9 0 1 1 10.6 11.7 1.7 1.9 0 1 1 7.2 11.7Z' +
    'M13.4 11.7A1.7 1.9 0 1 1 16.8 11.7 1.7 1.9 0 1 1 13.4 11.7Z"/></svg>';
  const CHECK_SVG =
    '<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="3" ' +
    'stroke-linecap="round" stroke-linejoin="round" aria-hidden="true">' +
    '<polyline points="20 6 9 17 4 12"/></svg>';

  const O = '#' + OVERLAY_ID;
  const OVERLAY_CSS = [
    O + '{position:fixed;inset:0;z-index:2147483647;background:rgba(13,0,21,0.94);' +
      'backdrop-filter:blur(10px);-webkit-backdrop-filter:blur(10px);display:flex;' +
      'align-items:center;justify-content:center;' +
      'font-family:-apple-system, BlinkMacSystemFont, "Segoe UI", Roboto, sans-serif;' +
      'color:#fff;text-align:center;animation:mivora-fade .18s ease both}',
    O + ' .card{max-width:360px;padding:32px 28px}',
    O + ' .badge{width:64px;height:64px;margin:0 auto 20px;border-radius:18px;' +
      'background:linear-gradient(135deg,#1a0030,#0d0015);border:1px solid rgba(217,70,239,0.4);' +
      'box-shadow:0 16px 36px rgba(217,70,239,0.32), 0 0 0 1px rgba(255,255,255,0.04) inset;' +
      'display:flex;align-items:center;justify-content:center;' +
      'animation:mivora-pulse 2.4s ease-in-out infinite}',
    O + ' .badge svg{width:34px;height:34px;color:#fff}',
    O + ' .title{font-size:19px;font-weight:700;margin-bottom:6px;letter-spacing:-.3px}',
    O + ' .sub{font-size:13px;color:rgba(255,255,255,0.55);margin-bottom:24px;line-height:1.55}',
    O + ' .bar{position:relative;width:240px;height:4px;margin:0 auto;' +
      'background:rgba(217,70,239,0.14);border-radius:999px;overflow:hidden}',
    O + ' .bar::before{content:"";position:absolute;top:0;height:100%;width:40%;' +
      'background:linear-gradient(90deg,transparent,#e879f9 30%,#d946ef 70%,transparent);' +
      'animation:mivora-bar 1.2s infinite cubic-bezier(.4,0,.2,1)}',
    '@keyframes mivora-fade{from{opacity:0}to{opacity:1}}',
    '@keyframes mivora-pulse{0%,100%{transform:scale(1)}50%{transform:scale(1.04)}}',
    '@keyframes mivora-bar{0%{left:-40%}100%{left:100%}}',
  ].join('');

  const CALLBACK_TITLE = 'Finishing sign-in';
  const CALLBACK_SUB = 'Setting up your session and taking you to the Arcade.';
  const CONNECT_TITLE = 'Connecting to Discord';
  const CONNECT_SUB = 'Loading the Discord sign-in page. This usually takes a couple of seconds.';

  function isAllowedPath(path) {
    if (!path) return false;
    return EXACT_ALLOWED.includes(path) || ALLOWED_RE.test(path);
  }

  // A host with a port never equals an entry, so non-default ports are never inline.
  function isInlineHost(host) {
    const name = (host || '').toLowerCase();
    return INLINE_HOSTS.some((entry) => name === entry || name.endsWith('.' + entry));
  }

  async function openExternal(targetUrl) {
    try {
      const api = window.__HOST__;
      if (api && api.shell && typeof api.shell.open === 'function') {
        await api.shell.open(targetUrl);
        return true;
      }
      const internals = window.__HOST_INTERNALS__;
      if (internals && typeof internals.invoke === 'function') {
        await internals.invoke('shell.open', { path: targetUrl });
        return true;
      }
      return false;
    } catch (error) {
      console.warn(WARNING_TEXT, error);
      return false;
    }
  }

  // Chromium may run this script before the parser has made the root element,
  // the head or the body; work that needs them waits instead of failing.
  function whenRoot(action) {
    if (document.documentElement) return action(document.documentElement);
    const watcher = new MutationObserver(() => {
      if (!document.documentElement) return;
      watcher.disconnect();
      action(document.documentElement);
    });
    watcher.observe(document, { childList: true });
  }

  function whenParsed(action) {
    document.addEventListener('DOMContentLoaded', action);
  }

  function appendStyle(style) {
    (document.head || document.documentElement).appendChild(style);
  }

  function injectOverlayStyles() {
    if (document.getElementById(OVERLAY_STYLE_ID)) return;
    const style = document.createElement('style');
    style.id = OVERLAY_STYLE_ID;
    style.textContent = OVERLAY_CSS;
    if (document.head) return appendStyle(style);
    // Two early overlays must not leave two sheets behind.
    whenParsed(() => document.getElementById(OVERLAY_STYLE_ID) || appendStyle(style));
  }

  function hideOverlay() {
    const present = document.getElementById(OVERLAY_ID);
    if (present) present.remove();
  }

  function showOverlay(title, sub, iconSvg) {
    injectOverlayStyles();
    hideOverlay();
    const overlay = document.createElement('div');
    overlay.id = OVERLAY_ID;
    overlay.innerHTML =
      '<div class="card"><div class="badge">' + (iconSvg || DISCORD_LOGO_SVG) + '</div>' +
      '<div class="title">' + title + '</div><div class="sub">' + sub + '</div>' +
      '<div class="bar"></div></div>';
    if (document.body) document.body.appendChild(overlay);
    else whenParsed(() => document.body && document.body.appendChild(overlay));
    // Removes whichever overlay is current then, so a stuck navigation never locks the page.
    setTimeout(hideOverlay, OVERLAY_LIFETIME_MS);
  }

  function ensureReturnParam(href) {
    if (!href || href.includes(RETURN_MARKER)) return href;
    return href + (href.includes('?') ? '&' : '?') + RETURN_PARAM;
  }

  function isDiscordSignInHref(href) {
    return href.split('?', 1)[0] === DISCORD_PATH;
  }

  function rewriteDiscordLinks() {
    for (const link of document.querySelectorAll(DISCORD_SELECTOR)) {
      try {
        const href = link.getAttribute('href');
        if (!href || !isDiscordSignInHref(href)) continue;
        const withReturn = ensureReturnParam(href);
        if (withReturn !== href) link.setAttribute('href', withReturn);
      } catch (_) {
        // One odd link must not keep the others from being rewritten.
      }
    }
  }

  function onDiscordClick(event) {
    event.preventDefault();
    event.stopPropagation();
    showOverlay(CONNECT_TITLE, CONNECT_SUB, DISCORD_LOGO_SVG);
    const destination = ensureReturnParam(this.getAttribute('href') || DISCORD_PATH);
    setTimeout(() => location.assign(destination), NAVIGATE_DELAY_MS);
  }

  function bindDiscordOverlay() {
    for (const link of document.querySelectorAll(DISCORD_SELECTOR)) {
      if (link.dataset.shellOverlayBound) continue;
      if (!isDiscordSignInHref(link.getAttribute('href') || '')) continue;
      link.dataset.shellOverlayBound = '1';
      link.addEventListener('click', onDiscordClick, true);
    }
  }

  function init() {
    rewriteDiscordLinks();
    bindDiscordOverlay();
  }

  function onContextMenu(event) {
    const target = event.target;
    const editable =
      target && (target.localName === 'input' || target.localName === 'textarea' || target.isContentEditable);
    if (!editable) event.preventDefault();
  }

  function onLinkClick(event) {
    const target = event.target;
    if (!target || typeof target.closest !== 'function') return;
    const link = target.closest('a[href]');
    if (!link) return;
    const raw = link.getAttribute('href');
    if (!raw || PASS_THROUGH_PREFIXES.some((prefix) => raw.startsWith(prefix))) return;
    let url;
    try {
      url = new URL(raw, location.href);
    } catch (_) {
      return;
    }
    if (url.origin !== location.origin) {
      if (isInlineHost(url.host)) return;
    } else if (isAllowedPath(url.pathname) || isInlineHost(location.host)) {
      // On a sign-in service's own pages, its links belong to the sign-in flow.
      return;
    }
    event.preventDefault();
    openExternal(url.href);
  }

  whenRoot((root) => root.classList.add('is-webshell', 'is-desktop'));
  document.addEventListener('contextmenu', onContextMenu, true);

  // Sign-in services keep their own paths (an authorize page is never "/arcade").
  try {
    if (!isInlineHost(location.host) && !isAllowedPath(location.pathname)) {
      location.replace(ARCADE_RETURN);
      return;
    }
  } catch (_) {
    // A page that cannot be replaced keeps the rest of the bridge.
  }

  try {
    const path = location.pathname || '';
    if (CALLBACK_MARKERS.some((marker) => path.includes(marker))) {
      showOverlay(CALLBACK_TITLE, CALLBACK_SUB, CHECK_SVG);
    }
    if (path === ARCADE_RETURN || path.startsWith(ARCADE_RETURN + '/')) hideOverlay();
  } catch (_) {
    // The overlay is a courtesy; the router below must still be installed.
  }

  if (document.readyState === 'loading') whenParsed(init);
  else init();

  try {
    const observer = new MutationObserver(init);
    const observeBody = () => {
      if (document.body) observer.observe(document.body, { childList: true, subtree: true });
    };
    if (document.body) observeBody();
    else whenParsed(observeBody);
  } catch (_) {
    // Without the observer, links present at start-up are still handled.
  }

  document.addEventListener('click', onLinkClick, true);
})();

// The page API (__HOST__) and the invoker (__HOST_INTERNALS__), installed at the start of
// every top-level document. The host appends the call that binds the process's invoke key
// and the name of its script message handler, so this file must stay one function
// expression with nothing after it.
(function (invokeKey, handlerName) {
  'use strict';

  // Frames get nothing: the host answers only its windows' top-level pages.
  if (window !== window.top) return;
  // Installed already in this document; the properties below cannot be defined twice.
  if (Object.prototype.hasOwnProperty.call(window, '__HOST_INTERNALS__')) return;

  // Captured now so that page scripts that run later cannot redirect calls.
  const stringify = JSON.stringify;
  const freeze = Object.freeze;
  const defineProperty = Object.defineProperty;
  const HostPromise = Promise;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[handlerName];
  const post = channel && typeof channel.postMessage === 'function'
    ? channel.postMessage.bind(channel)
    : null;

  // The host rejects with its error text; the engine may hand it over wrapped in an Error.
  function errorText(error) {
    if (typeof error === 'string') return error;
    if (error && typeof error.message === 'string') return error.message;
    return String(error);
  }

  function invoke(cmd, args) {
    if (!post) return HostPromise.reject('Host command channel is not available in this page');
    let message;
    try {
      message = stringify({ key: invokeKey, cmd: cmd, args: args == null ? {} : args });
    } catch (error) {
      return HostPromise.reject('Arguments of ' + cmd + ' cannot be sent: ' + errorText(error));
    }
    let reply;
    try {
      reply = post(message);
    } catch (error) {
      return HostPromise.reject(errorText(error));
    }
    // Engines without reply support give nothing back.
    if (!reply || typeof reply.then !== 'function') {
      return HostPromise.reject('Host command channel does not answer calls');
    }
    return HostPromise.resolve(reply).then(
      function (result) { return result; },
      function (error) { throw errorText(error); });
  }

  // Event handlers stay in the page; the host only learns which names this page listens to.
  // name -> { handlers: Set of functions, registered: promise of the host's event.listen }
  const listeners = new Map();

  function reportHandlerError(error) {
    if (typeof reportError === 'function') {
      reportError(error);
    } else {
      setTimeout(function () { throw error; });
    }
  }

  function unlisten(event, handler) {
    const entry = listeners.get(event);
    if (!entry || !entry.handlers.delete(handler)) return HostPromise.resolve(null);
    if (entry.handlers.size > 0) return HostPromise.resolve(null);
    listeners.delete(event);
    return invoke('event.unlisten', { event: event });
  }

  function listen(event, handler) {
    if (typeof event !== 'string' || event === '') {
      return HostPromise.reject('event.listen needs an event name');
    }
    if (typeof handler !== 'function') {
      return HostPromise.reject('event.listen needs a handler function');
    }
    let entry = listeners.get(event);
    if (!entry) {
      const created = { handlers: new Set(), registered: null };
      created.registered = invoke('event.listen', { event: event }).catch(function (error) {
        // The host will not deliver this event: forget the handlers given so far.
        if (listeners.get(event) === created) listeners.delete(event);
        throw error;
      });
      listeners.set(event, created);
      entry = created;
    }
    entry.handlers.add(handler);
    return entry.registered.then(function () {
      return function () { return unlisten(event, handler); };
    });
  }

  // Called by the host to deliver an event to this page.
  function dispatchEvent(event, payload) {
    const entry = listeners.get(event);
    if (!entry) return;
    for (const handler of Array.from(entry.handlers)) {
      try {
        handler(freeze({ event: event, payload: payload }));
      } catch (error) {
        reportHandlerError(error);
      }
    }
  }

  function withoutArgs(cmd) {
    return function () { return invoke(cmd, {}); };
  }

  // Window and web view commands act on the caller's own window or web view by default.
  function withLabel(cmd) {
    return function (label) { return invoke(cmd, label === undefined ? {} : { label: label }); };
  }

  function withPath(cmd) {
    return function (path) { return invoke(cmd, { path: path }); };
  }

  function withPaths(cmd) {
    return function () { return invoke(cmd, { paths: Array.from(arguments) }); };
  }

  function withRid(cmd) {
    return function (rid) { return invoke(cmd, { rid: rid }); };
  }

  const app = freeze({
    name: withoutArgs('app.name'),
    version: withoutArgs('app.version'),
    identifier: withoutArgs('app.identifier'),
    host_version: withoutArgs('app.host_version'),
    package_type: withoutArgs('app.package_type'),
    supports_multiple_windows: withoutArgs('app.supports_multiple_windows'),
  });

  const event = freeze({
    listen: listen,
    unlisten: unlisten,
    emit: function (name, payload) {
      return invoke('event.emit', { event: name, payload: payload });
    },
    emit_to: function (target, name, payload) {
      return invoke('event.emit_to', { target: target, event: name, payload: payload });
    },
  });

  const image = freeze({
    from_rgba: function (rgba, width, height) {
      return invoke('image.from_rgba', { rgba: Array.from(rgba), width: width, height: height });
    },
    from_bytes: function (bytes) {
      return invoke('image.from_bytes', { bytes: Array.from(bytes) });
    },
    from_path: withPath('image.from_path'),
    rgba: function (rid) {
      return invoke('image.rgba', { rid: rid }).then(function (bytes) {
        return Uint8Array.from(bytes);
      });
    },
    size: withRid('image.size'),
  });

  const path = freeze({
    known_folder: function (folder) { return invoke('path.known_folder', { folder: folder }); },
    join: withPaths('path.join'),
    normalize: withPath('path.normalize'),
    resolve: withPaths('path.resolve'),
    dirname: withPath('path.dirname'),
    basename: function (path, ext) {
      return invoke('path.basename', ext === undefined ? { path: path } : { path: path, ext: ext });
    },
    extname: withPath('path.extname'),
    is_absolute: withPath('path.is_absolute'),
  });

  const resources = freeze({ close: withRid('resources.close') });

  const webview = freeze({
    list: withoutArgs('webview.list'),
    position: withLabel('webview.position'),
    size: withLabel('webview.size'),
  });

  const windowCommands = {};
  for (const name of [
    'title', 'is_visible', 'is_focused', 'is_maximized', 'is_minimized', 'is_fullscreen',
    'is_decorated', 'is_resizable', 'is_always_on_top', 'inner_size', 'outer_size',
    'inner_position', 'outer_position', 'scale_factor', 'current_monitor', 'primary_monitor',
    'available_monitors', 'theme', 'toggle_maximize', 'show', 'hide', 'close', 'set_focus',
  ]) {
    windowCommands[name] = withLabel('window.' + name);
  }
  windowCommands.list = withoutArgs('window.list');

  const shell = freeze({
    open: function (url, withProgram) {
      const args = { path: url };
      if (withProgram !== undefined) args.with = withProgram;
      return invoke('shell.open', args);
    },
  });

  const host = freeze({
    app: app,
    event: event,
    image: image,
    path: path,
    resources: resources,
    webview: webview,
    window: freeze(windowCommands),
    shell: shell,
  });
  const internals = freeze({ invoke: invoke, dispatchEvent: dispatchEvent });

  defineProperty(window, '__HOST_INTERNALS__', {
    value: internals, writable: false, configurable: false, enumerable: false,
  });
  defineProperty(window, '__HOST__', {
    value: host, writable: false, configurable: false, enumerable: false,
  });
})

// The main probe: calls the commands of every group and reports each outcome.
'use strict';

async function windowChecks() {
  await check('window.title', () => host.window.title());
  await check('window.title peer', () => host.window.title('peer'));
  await check('window.title nowhere', () => host.window.title('nowhere'));
  await check('window.title label type', () => invoke('window.title', { label: 7 }));
  await check('window.list', () => host.window.list());
  await check('window.inner_size', () => host.window.inner_size());
  await check('window.inner_size peer', () => host.window.inner_size('peer'));
  await check('window.outer_size', () => host.window.outer_size());
  await check('window.inner_position', () => host.window.inner_position());
  await check('window.outer_position', () => host.window.outer_position());
  await check('window.is_visible', () => host.window.is_visible());
  await check('window.is_decorated', () => host.window.is_decorated());
  await check('window.is_resizable', () => host.window.is_resizable());
  await check('window.is_minimized', () => host.window.is_minimized());
  await check('window.is_fullscreen', () => host.window.is_fullscreen());
  await check('window.is_always_on_top', () => host.window.is_always_on_top());
  await check('window.scale_factor', () => host.window.scale_factor());
  await check('window.primary_monitor', () => host.window.primary_monitor());
  await check('window.current_monitor', () => host.window.current_monitor());
  await check('window.available_monitors', () => host.window.available_monitors());
  await check('window.theme', () => host.window.theme());
  await check('webview.list', () => host.webview.list());
  await check('webview.size', () => host.webview.size());
  await check('webview.position', () => host.webview.position());
  await check('webview.size nowhere', () => host.webview.size('nowhere'));

  await check('window.hide peer', () => host.window.hide('peer'));
  await check('peer hidden', () => host.window.is_visible('peer'));
  await check('window.show peer', () => host.window.show('peer'));
  await check('peer shown', () => host.window.is_visible('peer'));
  await check('window.set_focus peer', () => host.window.set_focus('peer'));

  await check('window.toggle_maximize peer', () => host.window.toggle_maximize('peer'));
  await check('peer maximized', () => settle(() => host.window.is_maximized('peer'), true));
  await host.window.toggle_maximize('peer');
  await check('peer restored', () => settle(() => host.window.is_maximized('peer'), false));
}

async function pathChecks() {
  await check('path.join', () => host.path.join('a', 'b', '../c'));
  await check('path.join wrong type', () => invoke('path.join', { paths: ['a', 3] }));
  await check('path.normalize', () => host.path.normalize('/a//b/./c/..'));
  await check('path.resolve', () => host.path.resolve('/x', 'y', '..', 'z/'));
  await check('path.dirname', () => host.path.dirname('/a/b/c.txt'));
  await check('path.basename', () => host.path.basename('/a/b/c.txt', '.txt'));
  await check('path.extname', () => host.path.extname('archive.tar.gz'));
  await check('path.is_absolute', () => host.path.is_absolute('relative/p'));
  await check('path.known_folder app_data', () => host.path.known_folder('app_data'));
  await check('path.known_folder temp', () => host.path.known_folder('temp'));
  await check('path.known_folder bogus', () => host.path.known_folder('bogus'));
}

// A PNG of one row of opaque colours, made by the engine's own encoder.
async function pngOf(colours) {
  const canvas = document.createElement('canvas');
  canvas.width = colours.length;
  canvas.height = 1;
  const context = canvas.getContext('2d');
  colours.forEach(function (colour, x) {
    context.fillStyle = colour;
    context.fillRect(x, 0, 1, 1);
  });
  const blob = await new Promise(function (resolve) { canvas.toBlob(resolve, 'image/png'); });
  return new Uint8Array(await blob.arrayBuffer());
}

async function imageChecks() {
  const pixels = [255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4];
  const made = await check('image.from_rgba', () => host.image.from_rgba(pixels, 2, 2));
  const rid = made.value;
  await check('image.size', () => host.image.size(rid));
  await check('image.rgba', async () => {
    return { sent: pixels, got: Array.from(await host.image.rgba(rid)) };
  });
  await check('resources.close', () => host.resources.close(rid));
  await check('image.size after close', () => host.image.size(rid));
  await check('resources.close again', () => host.resources.close(rid));
  await check('image.from_rgba wrong length', () => host.image.from_rgba([1, 2, 3], 1, 1));

  const png = await pngOf(['rgb(10, 20, 30)', 'rgb(200, 100, 50)']);
  const decoded = await check('image.from_bytes', () => host.image.from_bytes(png));
  await check('image.from_bytes size', () => host.image.size(decoded.value));
  await check('image.from_bytes rgba', async () => {
    return Array.from(await host.image.rgba(decoded.value));
  });
  await check('image.from_bytes garbage', () => host.image.from_bytes([1, 2, 3, 4]));

  const temp = await host.path.known_folder('temp');
  const loaded = await check('image.from_path', async () => {
    return host.image.from_path(await host.path.join(temp, 'probe.png'));
  });
  await check('image.from_path size', () => host.image.size(loaded.value));
  await check('image.from_path rgba', async () => {
    return Array.from(await host.image.rgba(loaded.value));
  });
  await check('image.from_path missing', () => host.image.from_path(temp + '/absent.png'));
  await check('image.from_path relative', () => host.image.from_path('probe.png'));
}

async function eventChecks() {
  await host.event.listen('peer-ready', record);
  await host.event.listen('peer-ack', record);
  await host.event.listen('only-peer', record);
  await host.event.listen('probe-marker', record);
  const stopGreet = await host.event.listen('greet', record);
  await host.event.emit('probe-ready', null);
  await until(() => countOf('peer-ready') > 0);

  const payload = {
    text: 'quote " backslash \\ </script> \u2028 end', n: 1.5, list: [1, null, true],
  };
  await check('event.emit', () => host.event.emit('greet', payload));
  await until(() => countOf('greet') === 1 && countOf('peer-ack') === 1);
  await check('probe got greet', () => payloadsOf('greet')[0]);

  await check('event.emit_to', () => host.event.emit_to('peer', 'only-peer', { n: 2 }));
  await host.event.emit_to('probe', 'probe-marker', 1);
  await until(() => countOf('probe-marker') === 1 && countOf('peer-ack') === 2);
  await check('probe got only-peer', () => countOf('only-peer'));

  await stopGreet();
  await host.event.emit('greet', { second: true });
  await host.event.emit_to('probe', 'probe-marker', 2);
  await until(() => countOf('probe-marker') === 2 && countOf('peer-ack') === 3);
  await check('probe greets after unlisten', () => countOf('greet'));
  await check('peer acks', () => payloadsOf('peer-ack'));

  await check('event.emit_to nowhere', () => host.event.emit_to('nowhere', 'greet', null));
  await check('event.listen without name', () => invoke('event.listen', {}));
}

async function refusalChecks() {
  await check('window.set_size', () => invoke('window.set_size', { width: 10, height: 10 }));
  await check('shell.execute', () => invoke('shell.execute', { program: 'sh' }));
}

async function main() {
  await windowChecks();
  await pathChecks();
  await imageChecks();
  await eventChecks();
  await refusalChecks();
  await host.window.close('peer');
  await check('window.list after close', () => settle(() => host.window.list(), ['probe']));
  await report('done', { ok: true, value: null });
  await host.window.close();
}

main().catch(function (error) {
  return fail('probe', error).then(() => host.window.close('peer'))
    .finally(() => host.window.close());
});

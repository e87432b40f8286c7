// The second window. Its first page makes an image and moves on to a new page, which checks
// that the image went with the old page; then it answers the probe's events.
'use strict';

async function firstPage() {
  const rid = await host.image.from_rgba([9, 9, 9, 255], 1, 1);
  location.replace('peer.html?second#' + rid);
}

async function secondPage() {
  const rid = Number(location.hash.slice(1));
  await check('peer image after new page', () => host.image.size(rid));

  async function answer(event) {
    await report('peer got ' + event.event, { ok: true, value: event.payload });
    await host.event.emit_to('probe', 'peer-ack', event.event);
  }
  await host.event.listen('greet', answer);
  await host.event.listen('only-peer', answer);
  await host.event.listen('probe-ready', function () {
    host.event.emit_to('probe', 'peer-ready', null);
  });
  // The probe may have asked already, before this page listened.
  await host.event.emit_to('probe', 'peer-ready', null);
}

(location.search === '?second' ? secondPage() : firstPage()).catch(function (error) {
  return fail('peer', error);
});

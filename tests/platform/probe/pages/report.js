// Shared by the probe pages: report outcomes to the test and record delivered events.
'use strict';

const host = window.__HOST__;
const invoke = window.__HOST_INTERNALS__.invoke;

function report(name, outcome) {
  return invoke('test.report', Object.assign({ name: name }, outcome));
}

// Runs one call and reports what it resolved with or the text it rejected with.
async function check(name, run) {
  let outcome;
  try {
    const value = await run();
    outcome = { ok: true, value: value === undefined ? null : value };
  } catch (error) {
    outcome = { ok: false, error: String(error) };
  }
  await report(name, outcome);
  return outcome;
}

// Every event delivered to this page, in order of arrival: [name, payload].
const received = [];
let wake = null;

function record(event) {
  received.push([event.event, event.payload]);
  if (wake) {
    const waiting = wake;
    wake = null;
    waiting();
  }
}

// Waits until enough events have arrived; the test's own guard ends a page that hangs.
function until(predicate) {
  return new Promise(function (resolve) {
    const test = function () {
      if (predicate()) resolve();
      else wake = test;
    };
    test();
  });
}

function countOf(name) {
  return received.filter((entry) => entry[0] === name).length;
}

function payloadsOf(name) {
  return received.filter((entry) => entry[0] === name).map((entry) => entry[1]);
}

// Polls a host query until it answers `expected`; window managers act in their own time.
async function settle(query, expected) {
  for (;;) {
    const value = await query();
    if (JSON.stringify(value) === JSON.stringify(expected)) return value;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

function fail(name, error) {
  return report(name, { ok: false, error: 'page script failed: ' + String(error) });
}

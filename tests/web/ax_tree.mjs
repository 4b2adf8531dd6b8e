// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a screen reader gets it: Chromium's accessibility tree, read through the DevTools
// protocol, without the nodes Chromium leaves out of it.
import { bound } from './form.mjs';

export async function openTree(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Accessibility.enable');
  return session;
}

function property(node, name) {
  return node.properties?.find((p) => p.name === name)?.value?.value;
}

// The tree as nodes, each with its role, name, value, description, properties and children.
export async function readTree(session) {
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const shown = (n) => ({
    role: n.role?.value ?? '',
    name: n.name?.value ?? '',
    value: n.value?.value,
    description: n.description?.value,
    focused: property(n, 'focused') === true,
    focusable: property(n, 'focusable') === true,
    live: property(n, 'live'),
    modal: property(n, 'modal') === true,
    node: n,
  });
  // Ignored nodes pass their children up, as a screen reader sees them.
  const children = (n) => (n.childIds ?? []).flatMap((id) => {
    const child = byId.get(id);
    if (!child) return [];
    return child.ignored ? children(child) : [child];
  });
  const root = nodes.find((n) => !n.parentId) ?? nodes[0];
  const all = [];
  const walk = (n, depth, parent) => {
    const item = { ...shown(n), depth, parent, children: [] };
    all.push(item);
    if (parent) parent.children.push(item);
    for (const child of children(n)) walk(child, depth + 1, item);
  };
  walk(root, 0, null);
  return all;
}

// The text a node holds: the names of the static texts inside it.
export function textOf(item) {
  if (item.role === 'StaticText') return item.name;
  return item.children.map(textOf).join('');
}

// The one node that has the focus (the document itself only when nothing in it has).
export function focusedNode(tree) {
  const focused = tree.filter((n) => n.focused);
  return focused.find((n) => n.role !== 'RootWebArea') ?? focused[0];
}

export function inside(item, role) {
  for (let at = item?.parent; at; at = at.parent) if (at.role === role) return at;
  return undefined;
}

// One line a node, indented by depth: role, "name", = value, (description), and its live and
// focused states; the static texts inside a named node are left out, their text is its name.
export function describeTree(tree) {
  return tree.filter((n) => n.role !== 'StaticText' || !n.parent?.name || n.parent.name !== n.name)
    .filter((n) => n.role !== 'InlineTextBox')
    .map((n) => [
      '  '.repeat(n.depth) + n.role,
      n.name ? JSON.stringify(n.name) : '',
      n.value !== undefined && n.value !== '' ? `= ${JSON.stringify(n.value)}` : '',
      n.description ? `(${JSON.stringify(n.description)})` : '',
      n.live ? `live:${n.live}` : '',
      n.modal ? 'modal' : '',
      n.focused ? '<focused>' : '',
    ].filter(Boolean).join(' ')).join('\n');
}

// Reads the tree until it satisfies the check (which returns '' when it does, else what is
// wrong), at most 20 s (stretched); returns the last tree and what was still wrong then ('' if
// nothing).
export async function waitForTree(session, check, timeout = 20000) {
  timeout = bound(timeout);
  const deadline = Date.now() + timeout;
  let tree = await readTree(session);
  let wrong = check(tree);
  while (wrong && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    tree = await readTree(session);
    wrong = check(tree);
  }
  return { tree, wrong: wrong ? `${wrong} (still so after ${timeout / 1000} s)` : '' };
}

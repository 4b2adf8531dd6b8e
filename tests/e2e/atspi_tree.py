# SPDX-License-Identifier: GPL-3.0-or-later
"""Searches of the accessibility tree, shared by the end-to-end drivers."""


def find(node, predicate):
    """The first node, depth first from node itself, for which predicate holds; None if none."""
    if predicate(node):
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            found = find(child, predicate)
            if found is not None:
                return found
    return None

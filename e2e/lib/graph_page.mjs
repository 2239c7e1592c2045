// Page helpers shared by the graph's end-to-end test and its window benchmark.

export async function clickButton(session, label) {
  await session.waitFor(
    `const b = [...document.querySelectorAll('button')].find((e) => e.textContent.trim() === arguments[0] && !e.disabled);
     if (b) b.click();
     return !!b;`,
    10000,
    [label],
  );
}

// The canvas is two row halves taller than its rows; rows far from view are
// not drawn, so the loaded count is read from its height.
export const loadedCommits = `const c = document.querySelector('[data-testid="graph-canvas"]');
  return c ? Math.round((c.getBoundingClientRect().height - 60) / 60) : 0;`;

// Opens a repository through the open screen's typed path.
export async function openThroughOpenScreen(session, repo) {
  await clickButton(session, "or paste a path instead");
  await session.type('input[aria-label="repository path"]', repo);
  await clickButton(session, "open");
}

import type { JsonObject } from "../bridge/types";

// A commit the remote has and the branch lacks: what a force push takes off it.
export interface RemoteOnlyCommit {
  hash: string;
  subject: string;
  author: string;
}

export interface ForcePushOffer {
  remote: string;
  commits: RemoteOnlyCommit[];
}

const textOf = (value: unknown) => (typeof value === "string" ? value : "");

// The offer made after a push was refused over commits the branch no longer
// has: the remote as the answer names it, and the commits it lists (entries
// without a hash are left out).
export function forcePushOfferFrom(data: JsonObject): ForcePushOffer {
  const remote = data.remote === undefined || data.remote === null ? "the remote" : String(data.remote);
  const listed = Array.isArray(data.remoteOnly) ? data.remoteOnly : [];
  const commits = listed.flatMap((entry): RemoteOnlyCommit[] => {
    if (typeof entry !== "object" || entry === null || Array.isArray(entry)) return [];
    const e = entry as Record<string, unknown>;
    const hash = textOf(e.hash);
    return hash ? [{ hash, subject: textOf(e.subject), author: textOf(e.author) }] : [];
  });
  return { remote, commits };
}

export function forcePushIntro(remote: string, removes: number): string {
  return (
    `${remote} has commits your branch no longer has - a normal push can't work here, and pulling would just bring ` +
    `them back. force-pushing makes ${remote} match your branch exactly` +
    (removes > 0 ? `, which removes ${removes === 1 ? "this commit" : `these ${removes} commits`} from it:` : ".")
  );
}

export const forcePushOutro = "anyone else who has those commits will need to reset their own copy too. continue?";

// One listed commit: short hash, subject, author.
export function remoteOnlyLine(commit: RemoteOnlyCommit): string {
  const author = commit.author ? ` (${commit.author})` : "";
  return `${commit.hash.slice(0, 7)} ${commit.subject}${author}`;
}

// The most commits the confirmation lists one by one; the rest are counted.
export const LISTED_REMOTE_ONLY = 10;

// The lines the confirmation lists, and the line that counts the rest ("" when
// every commit is listed).
export function remoteOnlyLines(commits: readonly RemoteOnlyCommit[]): { lines: string[]; more: string } {
  const lines = commits.slice(0, LISTED_REMOTE_ONLY).map(remoteOnlyLine);
  const rest = commits.length - lines.length;
  return { lines, more: rest > 0 ? `and ${rest} more` : "" };
}

import { hashParts } from "./hashText";

// A text whose full commit hashes read short; each shows the full hash on hover.
export function HashText({ text }: { text: string }) {
  return (
    <>
      {hashParts(text).map((part, i) =>
        part.hash ? (
          <span key={i} title={part.hash} data-full-hash={part.hash}>
            {part.text}
          </span>
        ) : (
          part.text
        ),
      )}
    </>
  );
}

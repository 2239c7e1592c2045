import { monospace } from "../frame/fonts";
import { forcePushIntro, forcePushOutro, remoteOnlyLines, type ForcePushOffer } from "./forcePushOffer";

// The force-push confirmation's text: why, the commits it takes off the
// remote, and who else it touches.
export function ForcePushMessage({ offer }: { offer: ForcePushOffer }) {
  const { lines, more } = remoteOnlyLines(offer.commits);
  return (
    <>
      <p style={{ margin: 0 }}>{forcePushIntro(offer.remote, offer.commits.length)}</p>
      {offer.commits.length > 0 && (
        <ul aria-label="commits the force push removes" style={{ margin: "8px 0", paddingLeft: 18, fontSize: 12.5 }}>
          {lines.map((line, i) => (
            <li key={offer.commits[i].hash} style={{ fontFamily: monospace }}>
              {line}
            </li>
          ))}
          {more && <li>{more}</li>}
        </ul>
      )}
      <p style={{ margin: offer.commits.length > 0 ? 0 : "8px 0 0" }}>{forcePushOutro}</p>
    </>
  );
}

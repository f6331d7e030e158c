import { twoDigit } from '../project/ids';

/** A screenshot's name: its camera position's name and its number on that position. */
export const captureName = (cameraName: string, index: number): string => `${cameraName}-截图${twoDigit(index)}`;

export const captureFileName = (name: string): string => `${name}.png`;

/** A video is named after the camera position it was filmed through. */
export const videoFileName = (cameraName: string): string => `${cameraName.trim() || '导演台'}.mp4`;
